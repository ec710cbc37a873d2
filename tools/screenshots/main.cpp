// Renders the main window, a few of the windows it opens and a report preview against a running
// development server into PNG files, so the README's pictures always show the program as it is.
// Every window is driven the way a user drives it. Run through `./dev screenshots`.
#include "Driving.h"

#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "pickers/TfSelTopTen.h"
#include "pickers/TfSelect.h"
#include "reports/TfReport.h"
#include "ui/ViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

bool allSaved = true;

void save(QWidget *window, const QString &path)
{
    QCoreApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    allSaved = allSaved && ok;
}

// Ready to be pictured: a window that loads what it shows after it appears has done so.
bool loaded(QWidget *window)
{
    const auto *view = qobject_cast<ViewWindow *>(window);
    return !view || view->hasLoaded();
}

// Opens a window from the main window's control `name` and saves it as `file`.
void saveOpened(TfMainForm &form, const char *name, const QString &file)
{
    const driving::ModalAnswer answer(
        [file](QWidget *window) {
            save(window, file);
            window->close();
        },
        loaded);
    if (auto *button = form.findChild<QPushButton *>(QString::fromLatin1(name)))
        button->click();
    else if (auto *action = form.findChild<QAction *>(QString::fromLatin1(name)))
        action->trigger();
}

// The voucher transfer report for the month so far, previewed from its report window.
void saveReportPreview(TfMainForm &form, const QString &windowFile, const QString &previewFile)
{
    const driving::ModalAnswer answer([=](QWidget *window) {
        window->findChild<QRadioButton *>(QStringLiteral("optID2"))->click();
        const QDate today = QDate::currentDate();
        window->findChild<QDateEdit *>(QStringLiteral("EdTgl1"))
            ->setDate(QDate(today.year(), today.month(), 1));
        save(window, windowFile);
        const driving::ModalAnswer showPreview([=](QWidget *preview) {
            preview->setGeometry(0, 0, 1100, 760);
            preview->findChild<QComboBox *>(QStringLiteral("cbZoom"))
                ->setCurrentIndex(0); // fit width
            save(preview, previewFile);
            preview->close();
            window->close();
        });
        window->findChild<QPushButton *>(QStringLiteral("btnPreview"))->click();
    });
    form.findChild<QAction *>(QStringLiteral("reportTranVoucherAction"))->trigger();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    TfMainForm form;
    TfDtModul dtModul;
    TfReport report(dtModul.ConTemp);
    TfSelect select(&form);
    new TfSelTopTen(&form);
    form.show();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    if (!driving::waitFor([&] { return !form.lblKet->text().isEmpty(); })) {
        std::fprintf(stderr, "the main window never checked the connection\n");
        return 1;
    }
    save(&form, out.filePath("main-logged-out.png"));

    if (!driving::logIn(form)) {
        std::fprintf(stderr, "the login did not show the branch\n");
        return 1;
    }
    save(&form, out.filePath("main-logged-in.png"));

    saveOpened(form, "AdvGlassButton2", out.filePath("voucher-transfer.png"));
    saveOpened(form, "btnTopTen", out.filePath("top-ten.png"));
    saveReportPreview(form, out.filePath("report-window.png"), out.filePath("report-preview.png"));
    return allSaved ? 0 : 1;
}
