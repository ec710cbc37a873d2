// The real windows against the development server's own routes: what a user does from logging in
// to seeing a transfer or an edit in the server's data.
#include "MainWindowFixture.h"

#include "api/Bodies.h"
#include "api/Endpoints.h"
#include "api/Replies.h"
#include "net/Http.h"
#include "ui/StringGrid.h"
#include "ui/ViewWindow.h"
#include "vouchers/TfEntVoucher.h"

#include "Routes.h"
#include "SampleData.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <httplib.h>

namespace {

using namespace api::promoter;

// Runs the real windows against the development routes over one sample data state that lives for
// the whole suite. Transfers and edits from one test are therefore still there in the next, and
// tests compare before and after instead of fixed values.
class DevServerFlowTest : public MainWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        // Built once per suite; addRoutes takes the state by reference, so every request reads and
        // changes this one object.
        s_shared = std::make_unique<devdata::SharedState>();
        s_shared->state =
            devdata::makeSampleState(devdata::defaultPromoterCount, devdata::localToday());
        useServer(std::make_unique<FakeServer>([](httplib::Server &server, int port) {
            devdata::addRoutes(server, *s_shared, devdata::Port(port));
        }));
    }
    static void TearDownTestSuite()
    {
        // The server is stopped before the shared state is freed, since its routes still refer to
        // it.
        ServerTest::TearDownTestSuite();
        s_shared.reset();
    }

    QString base() { return dtModul().sURlNode; }

    QPushButton *button(const char *name) { return form->findChild<QPushButton *>(name); }

    // What the server holds: the branch's paid and free stock, then the promoter's.
    std::array<int, 4> serverBalances(const QString &promoter)
    {
        // Read straight from the server, bypassing the window, in the order branch paid, branch
        // free, promoter paid, promoter free.
        const api::BranchBalance branch =
            api::readBranchBalance(getUrlBytes(api::branchBalanceUrl(base(), "C01")));
        const api::VoucherTotals own =
            api::readPromoterBalance(getUrlBytes(api::promoterBalanceUrl(base(), promoter)));
        return { branch.totalV->toInt(), branch.totalF->toInt(), own.totalV.toInt(),
            own.totalF.toInt() };
    }

    // What the main window shows, in the same order.
    std::array<int, 4> shownBalances() const
    {
        // The same order as serverBalances, so the two arrays compare directly.
        return { form->SaldoB->value(), form->SaldoF->value(), form->SalJml->value(),
            form->SalFre->value() };
    }

    api::ListResult transfersOfTheMonth(const QString &promoter)
    {
        const QDate today = QDate::currentDate();
        // From the first of the current month through today.
        return api::readTransfers(getUrlBytes(api::promoterTransfersUrl(
            base(), promoter, QDate(today.year(), today.month(), 1), today)));
    }

    void transfer(const char *paid, const char *free, const char *dispos)
    {
        // Registered before the click, because the transfer window opens modally and the click
        // does not return until it closes. If Save leaves it open, as on a refusal, Cancel closes
        // it.
        answerNextModal([=](QWidget *modal) {
            auto *window = qobject_cast<TfEntVoucher *>(modal);
            ASSERT_TRUE(window);
            window->SkBayar->setText(paid);
            window->SkFree->setText(free);
            window->EdDispos->setText(dispos);
            window->btnSave->click();
            if (window->isVisible())
                window->btnCancel->click();
        });
        button("AdvGlassButton2")->click();
    }

    // Static, so the routes built in SetUpTestSuite outlive each test's fixture.
    static inline std::unique_ptr<devdata::SharedState> s_shared;
};

} // namespace

TEST_F(DevServerFlowTest, ATransferThroughTheWindowMovesBothBalances)
{
    logIn();
    const QString promoter = form->EdKode->text();
    ASSERT_FALSE(promoter.isEmpty());
    const auto before = serverBalances(promoter);
    ASSERT_EQ(shownBalances(), before);
    const int transfersBefore = transfersOfTheMonth(promoter).rows.rowCount();

    transfer("3", "1", "Sekolah");
    EXPECT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });
    // Branch stock moves to the promoter. For example, {120, 30, 7, 2} becomes {117, 29, 10, 3}.
    const std::array moved { before[0] - 3, before[1] - 1, before[2] + 3, before[3] + 1 };
    EXPECT_EQ(shownBalances(), moved);
    EXPECT_EQ(serverBalances(promoter), moved);
    const api::ListResult month = transfersOfTheMonth(promoter);
    ASSERT_EQ(month.rows.rowCount(), transfersBefore + 1);
    const int last = month.rows.rowCount() - 1;
    EXPECT_EQ(month.rows.cell(last, api::transfer::Jumlah), "3");
    EXPECT_EQ(month.rows.cell(last, api::transfer::JmlFree), "1");
    EXPECT_EQ(month.rows.cell(last, api::transfer::Dispos), "Sekolah");

    // Another desk hands out all but two of the branch's paid vouchers meanwhile: the window
    // still shows the old stock, the server refuses, and nothing moves anywhere.
    const api::VoucherTransfer elsewhere { "P0007", moved[0] - 2, 0, "Kantor", "" };
    // Sent straight to the server for another promoter, leaving the branch two paid vouchers, so
    // the window's five is more than the stock.
    ASSERT_EQ(KirimData(api::voucherTransferUrl(base(), "C01"), api::voucherTransferBody(elsewhere),
                  "Pesan"),
        "OK");
    // Read after the drain, so the refusal can be checked against this state and not against
    // moved.
    const auto drained = serverBalances(promoter);
    messages.clear();
    transfer("5", "0", "Sekolah");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Transaksi voucher ditolak server: "))
        << messages[0].text.toStdString();
    EXPECT_EQ(shownBalances(), moved);
    EXPECT_EQ(serverBalances(promoter), drained);
    EXPECT_EQ(transfersOfTheMonth(promoter).rows.rowCount(), transfersBefore + 1);
}

// Every screen shows a transfer's date one day after the server's; the development server sent
// the day of the transfer, so a transfer made today showed tomorrow.
TEST_F(DevServerFlowTest, ATransferMadeTodayShowsTodayInTheViews)
{
    logIn();
    transfer("2", "0", "Sekolah");
    ASSERT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });
    // The second lambda waits until the view has loaded before its rows are read; reject then
    // closes it so the click returns.
    const auto datesShownIn = [this](const char *opener, const char *list, int column) {
        QStringList dates;
        answerNextModal(
            [&](QWidget *window) {
                const auto *grid = window->findChild<StringGrid *>(list);
                for (int row = 1; row <= grid->dataRowCount(); ++row)
                    dates << grid->cell(column, row);
                qobject_cast<QDialog *>(window)->reject();
            },
            [](QWidget *view) { return qobject_cast<ViewWindow *>(view)->hasLoaded(); });
        button(opener)->click();
        return dates;
    };
    const QDate today = QDate::currentDate();
    const struct
    {
        const char *opener, *list;
        int column;
    } views[] = {
        { "AdvGlassButton9", "AsgDetail", 0 }, // the month's transfers
        { "AdvGlassButton3", "ASGJml", 1 }, // the promoter's paid vouchers
    };
    for (const auto &view : views) {
        SCOPED_TRACE(view.opener);
        const QStringList dates = datesShownIn(view.opener, view.list, view.column);
        EXPECT_TRUE(dates.contains(today.toString(Qt::ISODate))) << dates.join(' ').toStdString();
        // Guards against the one-day shift showing a today transfer as tomorrow.
        EXPECT_FALSE(dates.contains(today.addDays(1).toString(Qt::ISODate)));
    }
}

TEST_F(DevServerFlowTest, AnEditHitsTheRightRowAfterASortAndSticks)
{
    logIn();
    // Sorting by name moves rows away from server order, so the edit must find the promoter by
    // code, not by row position.
    form->asgData->horizontalHeader()->sectionClicked(Nama);
    const QString code = form->asgData->cell(KodeID, 3);
    clickPromoter(code);
    const auto before = rowsByCode();

    button("btnSave")->click();
    // Quotes, a backslash, a tab and non-ASCII characters must survive the round trip to the
    // server unchanged.
    const QString owner = QString::fromUtf8("Bu \"Ratna\" \\ Dédé\t日本");
    form->EdPemilik->setText(owner);
    form->EdPhone->setText("0811-222");
    // Each picker answer is queued before the button that opens that picker.
    chooseInPicker("Jawa Tengah");
    button("AdvGlassButton5")->click();
    chooseInPicker("Semarang");
    button("AdvGlassButton6")->click();
    button("AdvGlassButton7")->click();
    EXPECT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });

    const auto after = rowsByCode();
    // Every other promoter must come back unchanged, so the edit touched exactly one row.
    for (const auto &[other, row] : before) {
        if (other != code) {
            EXPECT_EQ(after.at(other), row) << other.toStdString() << " changed too";
        }
    }
    auto expectEdited = [&](const QStringList &row) {
        EXPECT_EQ(row[Pemilik], owner);
        EXPECT_EQ(row[Phone], "0811-222");
        // Stored with the prefix the picker adds to the province name.
        EXPECT_EQ(row[Propinsi], "33_Jawa Tengah");
        EXPECT_EQ(row[Area], "Semarang");
    };
    expectEdited(after.at(code));

    // Logging out and in again reloads from the server, proving the edit was stored and not only
    // shown.
    form->cmdLogin2->click();
    logIn();
    expectEdited(rowsByCode().at(code));
}
