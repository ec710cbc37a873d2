// The voucher balance views against the fake server: both lists, their counts and the one message.
#include "WidgetTest.h"
#include "WorkbookReading.h"

#include "api/Endpoints.h"
#include "ui/Guard.h"
#include "ui/StringGrid.h"
#include "vouchers/TfSaldo.h"
#include "vouchers/TfSaldoPro.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>

namespace {

// Compared verbatim with the message texts, so the spelling must match what the view shows.
const char *const NoData = "Tida Ada Data...!";

class BalanceViewTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A fresh window for each test; lblNama carries the branch code "C01", which load also
        // uses in the route and the URL.
        window = std::make_unique<TfSaldo>();
        window->lblNama->setText("C01");
    }

    void load(const std::string &reply, int status = 200)
    {
        server().reply("/api/voucherGet/getList/C01", reply, status);
        // The reply is registered before the call. ui::guarded wraps load_Data, and the
        // failed-request test shows that a 500 then ends as one Error message instead of leaving
        // the test.
        ui::guarded([&] { window->load_Data(api::vouchersHeldUrl(dtModul().sURlNode, "C01")); });
    }

    // Each row as "No.|Tanggal|Voucher ID", as the grid shows it.
    static QStringList rows(const StringGrid *grid)
    {
        QStringList shown;
        // Row 0 is the grid's header, so data rows run from 1 to dataRowCount inclusive; cell
        // takes the column first.
        for (int r = 1; r <= grid->dataRowCount(); ++r)
            shown << grid->cell(0, r) + "|" + grid->cell(1, r) + "|" + grid->cell(2, r);
        return shown;
    }

    std::unique_ptr<TfSaldo> window;
};

} // namespace

TEST_F(BalanceViewTest, RepliesFillBothListsOrSayThereIsNoData)
{
    struct Case
    {
        const char *what;
        std::string reply;
        QStringList paid, free;
        const char *paidCount, *freeCount;
        QStringList messages;
        int diagnostics = 0; // lines written to standard output
    };
    // DataV fills the paid list ASGJml and DataF fills the free list ASGFre. Every date is shown
    // one day later: 2024-02-28 becomes 2024-02-29, and 2016-12-31 becomes 2017-01-01. "2||" is a
    // row that was begun but got neither date nor id.
    const Case cases[] = {
        { "both lists, dates one day later",
            R"({"DataF":[{"Tanggal":"2016-10-10","VoucherID":"F1"},{"VoucherID":"F2","Tanggal":"2016-12-31 23:59:59"}],
                "DataV":[{"Tanggal":"2024-02-28","VoucherID":"V1"},{"Tanggal":"2024-02-29","VoucherID":"V2"},
                         {"Tanggal":"2023-12-31","VoucherID":"V3"}]})",
            { "1|2024-02-29|V1", "2|2024-03-01|V2", "3|2024-01-01|V3" },
            { "1|2016-10-11|F1", "2|2017-01-01|F2" }, "3", "2", {} },
        { "no paid vouchers", R"({"DataF":[{"Tanggal":"2016-10-10","VoucherID":"F1"}],"DataV":[]})",
            {}, { "1|2016-10-11|F1" }, "0", "1", { NoData } },
        { "no free vouchers", R"({"DataF":[],"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"}]})",
            { "1|2016-10-11|V1" }, {}, "1", "0", {} },
        { "a date that does not convert keeps the rows before it",
            R"({"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"},{"Tanggal":"10/11/2016","VoucherID":"V2"},
                         {"Tanggal":"2016-10-12","VoucherID":"V3"}]})",
            { "1|2016-10-11|V1", "2||" }, {}, "2", "0", { NoData }, 1 },
        { "a voucher without its id or date, keys matched with case",
            R"({"DataV":[{"Tanggal":"2016-10-10"},{"tanggal":"2016-10-10","VoucherID":"V2"}]})",
            { "1|2016-10-11|", "2||V2" }, {}, "2", "0", {} },
        { "a null date is none and the reading goes on; a null text shows as null",
            R"({"DataV":[{"Tanggal":null,"VoucherID":"V1"},{"Tanggal":"2016-10-10","VoucherID":null}]})",
            { "1||V1", "2|2016-10-11|null" }, {}, "2", "0", {} },
        { "missing arrays", R"({"Pesan":"OK"})", {}, {}, "0", "0", {} },
        { "not JSON", "<html>502 Bad Gateway</html>", {}, {}, "0", "0", {}, 1 },
        { "not an object", "[]", {}, {}, "0", "0", { NoData }, 1 },
        { "a list that is not an array",
            R"({"DataF":[{"Tanggal":"2016-10-10","VoucherID":"F1"}],"DataV":{}})", {},
            { "1|2016-10-11|F1" }, "0", "1", { NoData }, 1 },
        { "an element that is not an object",
            R"({"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"},"V2"]})", { "1|2016-10-11|V1" },
            {}, "1", "0", { NoData }, 1 },
        { "a reply cut short", R"({"DataF":[{"Tanggal":"2016-10-10","VoucherID":"F1"},{"Tangg)", {},
            { "1|2016-10-11|F1", "2||" }, "0", "2", { NoData }, 1 },
    };
    // All cases load into the same window one after another, so each case also checks that the
    // previous case's rows and counts are replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        testing::internal::CaptureStdout();
        load(c.reply);
        // Diagnostics are counted as newline characters written to standard output while the reply
        // was loaded.
        const std::string diagnostics = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rows(window->ASGJml), c.paid);
        EXPECT_EQ(rows(window->ASGFre), c.free);
        EXPECT_EQ(window->lblJml->text(), c.paidCount);
        EXPECT_EQ(window->lblFree->text(), c.freeCount);
        EXPECT_EQ(messageTexts(), c.messages);
        for (const auto &m : messages)
            EXPECT_EQ(m.kind, ui::MessageKind::Centred);
        EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), c.diagnostics)
            << diagnostics;
    }
}

TEST_F(BalanceViewTest, AFailedRequestShowsItsErrorOverEmptyLists)
{
    load(R"({"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"}]})");
    // A second load that fails must clear what the first one filled, not keep the old rows under
    // the error.
    load("down", 500);
    EXPECT_EQ(messageTexts(), QStringList { "HTTP/1.1 500 Internal Server Error" });
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(window->ASGJml->dataRowCount(), 0);
    EXPECT_EQ(window->lblJml->text(), "0");
}

TEST_F(BalanceViewTest, BothViewsShareOneDesignAndDifferInTheirTexts)
{
    // Built on the stack next to the fixture's branch window, so both can be compared in one
    // place.
    TfSaldoPro promoter;
    EXPECT_EQ(window->objectName(), "fSaldo");
    EXPECT_EQ(promoter.objectName(), "fSaldoPro");
    EXPECT_EQ(
        window->findChild<QLabel *>("lblJudul")->text(), "Form Set Balance Vouchers (Cabang)");
    EXPECT_EQ(
        promoter.findChild<QLabel *>("lblJudul")->text(), "Form Set Balance Vouchers (Promotor)");
    EXPECT_EQ(window->findChild<QLabel *>("lblHint")->text(),
        "Press [Check Balance] To View Current Balance");
    EXPECT_EQ(promoter.findChild<QLabel *>("lblHint")->text(), "");
    EXPECT_EQ(promoter.lblNotice->text(), "Max. 1000 Vocuher yang Bisa Di Display");
    EXPECT_EQ(promoter.size(), QSize(769, 592));
    EXPECT_TRUE(promoter.testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(BalanceViewTest, TheExcelExportHoldsNumbersAndDatesThatSortAndSum)
{
    load(
        R"({"DataV":[{"Tanggal":"2016-10-10","VoucherID":"007"},{"Tanggal":"2016-12-31","VoucherID":"=1+1"}]})");
    const QString path = QDir(folder()).filePath("voucher.xlsx");
    // The export comes from the grid itself, after the same load a user would do.
    ASSERT_TRUE(window->ASGJml->writeXlsx(path, {}));
    const SheetContents sheet = readSheet(path);
    ASSERT_EQ(sheet.error, "");
    // "No. " keeps its trailing space, exactly as the grid header has it.
    EXPECT_EQ(sheet.values(0, 3), (QStringList { "No. ", "Tanggal", "Voucher ID" }));
    // Shown a day after the server's date: 2016-10-11 and 2017-01-01.
    EXPECT_EQ(sheet.typed(1, 0), "n 1 #,##0");
    EXPECT_EQ(sheet.typed(1, 1), "n 42654 yyyy-mm-dd");
    EXPECT_EQ(sheet.typed(1, 2), "inlineStr 007 ");
    EXPECT_EQ(sheet.typed(2, 1), "n 42736 yyyy-mm-dd");
    EXPECT_EQ(sheet.typed(2, 2), "inlineStr =1+1 ");
}

TEST_F(BalanceViewTest, CopiedRowsCarryTheNumberAndTheDateAsShown)
{
    load(
        R"({"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"},{"Tanggal":"2016-12-31","VoucherID":"V2"}]})");
    window->ASGJml->selectAll();
    window->ASGJml->copySelectedRows();
    // Tab-separated, header first and a newline after every row, with the number and the shifted
    // date as shown.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        "No. \tTanggal\tVoucher ID\n1\t2016-10-11\tV1\n2\t2017-01-01\tV2\n");
}
