// The promoter's voucher transfers of this month against the fake server.
#include "WidgetTest.h"

#include "api/Endpoints.h"
#include "ui/Guard.h"
#include "ui/StringGrid.h"
#include "vouchers/TfTranVoucher.h"
#include "vouchers/VoucherDates.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture with one transfer list window; every test loads the promoter P01 for the current month.
class TransactionListTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        window = std::make_unique<TfTranVoucher>();
    }

    std::string monthPath(const QString &code) const
    {
        // Built from today's month as the window builds its request, so the registered reply is
        // found whichever month the tests run in.
        const MonthPeriod month = monthOf(QDate::currentDate());
        return api::promoterTransfersUrl("/api/", code, month.first, month.last).toStdString();
    }

    void load(const std::string &reply, int status = 200)
    {
        // The reply is registered before Load_Det runs, and errors it throws reach messages
        // through ui::guarded.
        server().reply(monthPath("P01"), reply, status);
        ui::guarded([&] { window->Load_Det("P01"); });
    }

    // Data rows start at 1 because row 0 holds the headings, and cell takes the column first; by
    // the first case the five columns are date, Dispos, Jumlah, JmlFree and ProID.
    QStringList rows() const
    {
        QStringList shown;
        for (int r = 1; r <= window->AsgDetail->dataRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << window->AsgDetail->cell(c, r);
            shown << cells.join('|');
        }
        return shown;
    }

    std::unique_ptr<TfTranVoucher> window;
};

// The two lists every well-formed reply carries; withLists puts them before the data member inside
// one object.
const char *const Lists = R"("DtPro":[{"KodeID":"P01","Nama":"Asep"}],"DtVoucher":[{"totalV":3}])";

std::string withLists(const std::string &data)
{
    return std::string("{") + Lists + "," + data + "}";
}

} // namespace

TEST_F(TransactionListTest, TransfersShowTheirDateADayLaterAndStopQuietlyAtAFault)
{
    // Each case gives a reply, the rows it must show and how many diagnostic lines it writes; no
    // case may raise a message.
    struct Case
    {
        const char *what;
        std::string reply;
        QStringList rows;
        int diagnostics;
    };
    // The shown date is the server's date plus one day, so 31 March becomes 1 April and 28
    // February 2024 the 29th; numbers may come as strings, a missing promoter or null date leaves
    // its cell empty, and a null Dispos shows null. A date that does not convert keeps its row
    // with every cell empty, writes one diagnostic and ends the reading; a non-object element ends
    // it without a row; a bad DtPro or DtVoucher, or a reply that is no JSON object, shows no
    // rows.
    const Case cases[] = {
        { "two transfers",
            withLists(R"("data":[{"KodeID":"T1","Tanggal":"2024-03-31","CabID":"C01","ProID":"P01",
                "Dispos":"Sekolah","Ket":"x","Jumlah":5,"JmlFree":1,"SaldoJ":90,"SaldoF":9},
                {"ProID":"P01","JmlFree":"0","Jumlah":"12","Dispos":"Pameran","Tanggal":"2024-02-28 09:30"}])"),
            { "2024-04-01|Sekolah|5|1|P01", "2024-02-29|Pameran|12|0|P01" }, 0 },
        { "an empty list", withLists(R"("data":[])"), {}, 0 },
        { "no list", std::string("{") + Lists + "}", {}, 0 },
        { "a transfer without its promoter",
            withLists(
                R"("data":[{"Tanggal":"2024-03-01","Dispos":"Seminar","Jumlah":2,"JmlFree":0}])"),
            { "2024-03-02|Seminar|2|0|" }, 0 },
        { "a null date is none and the reading goes on",
            withLists(
                R"("data":[{"Tanggal":null,"Dispos":null,"Jumlah":1},{"Tanggal":"2024-03-01","Jumlah":2}])"),
            { "|null|1||", "2024-03-02||2||" }, 0 },
        { "a date that does not convert",
            withLists(
                R"("data":[{"Tanggal":"2024-03-01","Jumlah":1},{"Tanggal":"31/03/2024","Jumlah":2},
                {"Tanggal":"2024-03-02","Jumlah":3}])"),
            { "2024-03-02||1||",
                "|||"
                "|" },
            1 },
        { "an element that is not an object",
            withLists(
                R"("data":[{"Tanggal":"2024-03-01","Jumlah":1},[],{"Tanggal":"2024-03-02"}])"),
            { "2024-03-02||1||" }, 1 },
        { "DtPro that is not an array",
            R"({"DtPro":{"KodeID":"P01"},"DtVoucher":[],"data":[{"Tanggal":"2024-03-01","Jumlah":1}]})",
            {}, 1 },
        { "DtVoucher holding something else than objects",
            R"({"DtPro":[],"DtVoucher":[3],"data":[{"Tanggal":"2024-03-01","Jumlah":1}]})", {}, 1 },
        { "not JSON", "Service Unavailable", {}, 1 },
        { "not an object", R"(["data"])", {}, 1 },
    };
    // The window is reused, so each load must replace the previous rows, which the empty cases
    // after a filled one show.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each diagnostic is one line on standard output, so counting newlines counts diagnostics.
        testing::internal::CaptureStdout();
        load(c.reply);
        const std::string diagnostics = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_TRUE(messages.empty()) << messageTexts().join("; ").toStdString();
        EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), c.diagnostics)
            << diagnostics;
    }
}

// The period caption is set even when the request fails; the failure is shown as one message with
// the status line, after exactly one request.
TEST_F(TransactionListTest, ThePeriodIsThisMonthAndAFailedRequestLeavesItShown)
{
    load("gone", 500);
    EXPECT_EQ(window->lblPer2->text(), periodCaption(monthOf(QDate::currentDate())));
    EXPECT_EQ(messageTexts(), QStringList { "HTTP/1.1 500 Internal Server Error" });
    ASSERT_EQ(server().requests().size(), 1u);
    EXPECT_EQ(server().requests()[0].target, monthPath("P01"));
    EXPECT_EQ(window->AsgDetail->dataRowCount(), 0);
}

TEST_F(TransactionListTest, TheCodeLineShowsTheCodeAsGivenAndTheRequestUsesItTrimmed)
{
    // The reply is registered for the code trimmed at both ends with its inner space kept; the
    // window reads the code from lblPer when shown.
    server().reply(monthPath("P 01"), withLists(R"("data":[{"Tanggal":"2024-03-01","Jumlah":1}])"));
    window->lblPer->setText("  P 01 ");
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->AsgDetail->dataRowCount() == 1; }));
    // The label keeps its spaces; only the request trims.
    EXPECT_EQ(window->lblPer->text(), "  P 01 ");
    EXPECT_EQ(window->findChild<QLabel *>("lblJudul")->text(), "Transaksi Voucher Promotor")
        << "its own heading, not the top ten's";
    EXPECT_EQ(server().requests()[0].target, monthPath("P 01"));
    EXPECT_TRUE(window->findChild<QPushButton *>("btnClose")->isDefault())
        << "Enter closes the window as Escape does";
    // The window deletes itself on close, so the unique_ptr gives it up first.
    window.release()->close(); // destroyed on close
}

TEST(MonthPeriod, RunsFromTheFirstToTheLastDayOfTheMonth)
{
    // Leap and common Februaries, December, and a date already on the month's last day all give
    // the full month from its first day.
    const std::pair<QDate, const char *> cases[] = {
        { QDate(2024, 3, 15), "2024-03-01 s/d 2024-03-31" },
        { QDate(2024, 2, 10), "2024-02-01 s/d 2024-02-29" },
        { QDate(2023, 2, 28), "2023-02-01 s/d 2023-02-28" },
        { QDate(2024, 12, 1), "2024-12-01 s/d 2024-12-31" },
        { QDate(2024, 4, 30), "2024-04-01 s/d 2024-04-30" },
    };
    for (const auto &[day, caption] : cases)
        EXPECT_EQ(periodCaption(monthOf(day)), caption) << day.toString().toStdString();
}

TEST(ShownTransferDate, IsTheServersDatePlusOneDayOrNothing)
{
    // One day is added across the year's end and into 29 February, and the time part is dropped;
    // an empty text, another date order or an impossible date all give empty text.
    const std::pair<const char *, const char *> cases[] = {
        { "2016-10-10", "2016-10-11" },
        { "2024-12-31 23:59:59", "2025-01-01" },
        { "2024-02-28 10:00", "2024-02-29" },
        { "", "" },
        { "10/10/2016", "" },
        { "2016-02-30", "" },
    };
    for (const auto &[wire, shown] : cases)
        EXPECT_EQ(shownTransferDate(QString::fromLatin1(wire)), shown) << wire;
}
