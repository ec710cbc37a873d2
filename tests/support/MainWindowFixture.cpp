/*
 * Drives the main window against the fake server as a user would. SetUp gives the server its
 * connection check and the demo login, then builds and shows the window and waits until its first
 * check fills lblKet. The helpers read the grid or answer the modal dialog that a click opens.
 */
#include "MainWindowFixture.h"

#include "api/Replies.h"
#include "ui/StringGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void MainWindowFixture::SetUp()
{
    WidgetTest::SetUp();
    // The routes are set before the window exists, so its first connection check already finds
    // them.
    server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
    server().reply("/api/userGet/login/demo/demo/CABANG",
        R"({"data":{"Userid":"demo","Passid":"demo","Nama":"Demo Cabang","Promid":"C01","Bagian":"Admin","Status":"A"}})");
    form = std::make_unique<TfMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->lblKet->text().isEmpty(); }));
}

void MainWindowFixture::TearDown()
{
    form.reset();
    WidgetTest::TearDown();
}

void MainWindowFixture::logIn(const QString &user, const QString &pass)
{
    // The answer is registered before the click that opens the login dialog.
    answerNextModal([=](QWidget *login) {
        login->findChild<QLineEdit *>("EdUser")->setText(user);
        login->findChild<QLineEdit *>("EdPass")->setText(pass);
        login->findChild<QPushButton *>("cmdOK")->click();
    });
    form->cmdLogin->click();
}

QStringList MainWindowFixture::visibleCodes() const
{
    QStringList codes;
    // Data rows of the grid start at 1, and cell() takes the column first.
    for (int row = 1; row <= form->asgData->dataRowCount(); ++row)
        codes << form->asgData->cell(0, row);
    return codes;
}

void MainWindowFixture::clickPromoter(const QString &code)
{
    // An index in visibleCodes() equals the model row, one less than the grid row that cell()
    // uses.
    const int row = int(visibleCodes().indexOf(code));
    ASSERT_GE(row, 0) << code.toStdString() << " is not shown";
    const QModelIndex index = form->asgData->model()->index(row, 0);
    form->asgData->scrollTo(index);
    QTest::mouseClick(
        form->asgData->viewport(), Qt::LeftButton, {}, form->asgData->visualRect(index).center());
}

std::map<QString, QStringList> MainWindowFixture::rowsByCode() const
{
    std::map<QString, QStringList> rows;
    for (int row = 1; row <= form->asgData->dataRowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < api::promoter::Count; ++c)
            cells << form->asgData->cell(c, row);
        // A code shown twice keeps only its last row.
        rows[cells[api::promoter::KodeID]] = cells;
    }
    return rows;
}

void MainWindowFixture::chooseInPicker(const QString &name)
{
    answerNextModal([name](QWidget *picker) {
        auto *grid = picker->findChild<StringGrid *>("asgData");
        for (int row = 1; row <= grid->dataRowCount(); ++row) {
            if (grid->cell(1, row) == name) {
                // selectRow() counts from 0, so grid row `row` is selected as row - 1; column 1
                // holds the name.
                grid->selectRow(row - 1);
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Space);
                return;
            }
        }
        ADD_FAILURE() << name.toStdString() << " is not listed";
        // Escape closes the picker, so the test is not left waiting on an unanswered dialog.
        QTest::keyClick(picker, Qt::Key_Escape);
    });
}
