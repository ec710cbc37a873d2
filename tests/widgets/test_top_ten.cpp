// The top-ten view: two replies, three grids of formatted cells.
#include "WidgetTest.h"

#include "api/Replies.h"
#include "pickers/TfSelTopTen.h"
#include "pickers/TopTenCells.h"
#include "ui/Guard.h"
#include "ui/StringGrid.h"

#include "ErrorMatchers.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Targets of the two requests Get_TopTen sends, both ending in the module code set in SetUp.
const std::string First = "/api/server/MyTopTen/C01";
const std::string Second = "/api/server/MyTopCab/C01";

// Fixture with one top-ten window; the default locale and the module code are global, so SetUp
// sets them before the window is built and TearDown restores the locale.
class TopTenTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The Indonesian locale groups thousands with a dot, which every count expectation below
        // relies on.
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        dtModul().pm_Kode = "C01";
        window = std::make_unique<TfSelTopTen>();
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        // The window goes before the base fixture tears down.
        window.reset();
        WidgetTest::TearDown();
    }

    // Runs Get_TopTen and hands back what it wrote to standard output.
    std::string load()
    {
        // Whatever the code writes to standard output is its diagnostic line, so an empty string
        // means none; errors shown to the user go through ui::guarded into messages instead.
        testing::internal::CaptureStdout();
        ui::guarded([&] { window->Get_TopTen(); });
        return testing::internal::GetCapturedStdout();
    }

    // Each row as its plain texts joined by "|".
    static QStringList rows(const StringGrid *grid)
    {
        // shownText takes the data row first, counted from 0, while cell in the first test takes
        // the column first and counts the heading as row 0.
        QStringList shown;
        for (int r = 0; r < grid->dataRowCount(); ++r)
            shown << QStringList { grid->grid().shownText(r, 0), grid->grid().shownText(r, 1),
                grid->grid().shownText(r, 2) }
                         .join('|');
        return shown;
    }

    // Scans every recorded request for the second target.
    bool askedSecond() const
    {
        for (const auto &request : server().requests()) {
            if (request.target == Second)
                return true;
        }
        return false;
    }

    std::unique_ptr<TfSelTopTen> window;
};

// The last branch has no code and a count given as a string; the second promoter's name carries
// markup that must be escaped.
const char *const Ranked = R"({"Pesan":"OK",
    "dataPro":[{"KodeID":"P07","Nama":"Rina","Jml":25000},{"KodeID":"P05","Nama":"<b>Siti</b> & Co","Jml":12}],
    "dataCab":[{"KodeID":"C03","Nama":"Medan","Jml":4336},{"KodeID":"C01","Nama":"Bandung","Jml":0},
               {"Nama":"Tanpa Kode","Jml":"99"}]})";
// Each entry has a count and a number in Ke; the second count is 0.
const char *const BranchRanked =
    R"({"dataRes":[{"KodeID":"P07","Nama":"Rina","Jml":85,"Ke":10},{"KodeID":"P05","Nama":"Siti","Jml":0,"Ke":1234}]})";

} // namespace

TEST_F(TopTenTest, BothRepliesFillTheThreeGridsWithFormattedCells)
{
    server().reply(First, Ranked);
    server().reply(Second, BranchRanked);
    EXPECT_EQ(load(), "");
    EXPECT_TRUE(messages.empty());
    // 25000 shows as 25.000, and the name's markup stays as literal text in the shown value.
    EXPECT_EQ(
        rows(window->asgDtPro), (QStringList { "1|P07 Rina|25.000", "2|P05 <b>Siti</b> & Co|12" }));
    EXPECT_EQ(rows(window->asgData),
        (QStringList { "1|C03 Medan|4.336", "2|C01 Bandung|", "3|Tanpa Kode|99" }))
        << "nothing carried over from the element before; 0 shows as nothing";
    // Branch cells show the count and Ke in parentheses; a zero count drops out, leaving only
    // (1.234).
    EXPECT_EQ(
        rows(window->asgDtCabPro), (QStringList { "1|P07 Rina|85 (10)", "2|P05 Siti|(1.234)" }));

    // The stored cell is markup: the code bold at size 10 and the name italic at size 6 with its
    // own markup escaped, which is why shownText gets the plain text back.
    EXPECT_EQ(window->asgDtPro->cell(1, 2),
        "<FONT size=\"10\"><B>P05</B></FONT><BR><FONT size=\"6\"><I>&lt;b&gt;Siti&lt;/b&gt; &amp; "
        "Co</I></FONT>");
    // Count cells are right aligned, bold at size 11; branch cells below are centred at size 9
    // with a space on each side.
    EXPECT_EQ(window->asgData->cell(2, 1),
        "<P align=\"right\"><FONT size=\"11\"><B>4.336</B></FONT></P>");
    EXPECT_EQ(window->asgDtCabPro->cell(2, 2),
        "<P align=\"center\"><FONT size=\"9\"><B> (1.234) </B></FONT></P>");
}

TEST_F(TopTenTest, NothingToShowAsksNothingMore)
{
    // A Pesan other than OK stops everything, even with entries in dataPro, and quietly: no second
    // request, no diagnostic, no message.
    server().reply(First, R"({"Pesan":"NO","dataPro":[{"KodeID":"P1","Jml":1}],"dataCab":[]})");
    server().reply(Second, BranchRanked);
    EXPECT_EQ(load(), "");
    EXPECT_FALSE(askedSecond());
    for (const StringGrid *grid : { window->asgData, window->asgDtCabPro, window->asgDtPro })
        EXPECT_EQ(grid->dataRowCount(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TopTenTest, ASecondServerThatDoesNotAnswerLeavesTheOtherGridsFilled)
{
    server().reply(First, Ranked);
    server().reply(Second, "", 503);
    const std::string out = load();
    // The diagnostic starts with the error class name and a colon; rfind at position 0 tests for
    // that prefix.
    EXPECT_EQ(out.rfind("HttpError: ", 0), 0u) << out;
    EXPECT_EQ(window->asgData->dataRowCount(), 3);
    EXPECT_EQ(window->asgDtPro->dataRowCount(), 2);
    // The first reply's two grids stay filled and no message is shown, so the second request's
    // failure only reaches standard output.
    EXPECT_EQ(window->asgDtCabPro->dataRowCount(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TopTenTest, AFailedFirstRequestShowsItsErrorAndAsksNothingMore)
{
    // Unlike the second request, a failed first request is shown to the user as a message with the
    // status line.
    server().reply(First, "", 500);
    server().reply(Second, BranchRanked);
    load();
    EXPECT_EQ(messageTexts(), QStringList { "HTTP/1.1 500 Internal Server Error" });
    EXPECT_FALSE(askedSecond());
    EXPECT_EQ(window->asgDtCabPro->dataRowCount(), 0);
}

TEST_F(TopTenTest, BadRepliesKeepWhatWasFilledAndSayItOnlyInTheDiagnosticLine)
{
    // Each case gives the first reply, the rows the two grids must hold afterwards, whether the
    // second request goes out, and the start of the diagnostic line.
    struct Case
    {
        const char *what;
        std::string first;
        QStringList pro, cab;
        bool second;
        const char *diagnostic; // the class name starting the line, or empty for none
    };
    // Filling stops at the first bad element but keeps rows already added, and any fault skips the
    // second request; a null name shows as null and a null count as nothing, with no fault.
    const Case cases[] = {
        { "not JSON", "<html>", {}, {}, false, "JsonError" },
        { "no Pesan", R"({"dataPro":[{"KodeID":"P1","Nama":"A","Jml":1}],"dataCab":[]})", {}, {},
            false, "ReplyError" },
        { "dataPro not an array", R"({"Pesan":"OK","dataPro":{},"dataCab":[]})", {}, {}, false,
            "ReplyError" },
        { "dataCab missing", R"({"Pesan":"OK","dataPro":[{"KodeID":"P1","Nama":"A","Jml":1}]})",
            { "1|P1 A|1" }, {}, false, "ReplyError" },
        { "a count that is not a whole number",
            R"({"Pesan":"OK","dataPro":[{"KodeID":"P1","Nama":"A","Jml":1},{"KodeID":"P2","Nama":"B","Jml":"1.5"}],
                "dataCab":[{"KodeID":"C1","Nama":"X","Jml":1}]})",
            { "1|P1 A|1" }, {}, false, "ReplyError" },
        { "a null count shows nothing and the filling goes on",
            R"({"Pesan":"OK","dataPro":[{"KodeID":"P1","Nama":null,"Jml":null},{"KodeID":"P2","Nama":"B","Jml":3}],
                "dataCab":[]})",
            { "1|P1 null|", "2|P2 B|3" }, {}, true, "" },
        { "an element that is not an object",
            R"({"Pesan":"OK","dataPro":[{"KodeID":"P1","Nama":"A","Jml":1},"P2"],"dataCab":[]})",
            { "1|P1 A|1" }, {}, false, "ReplyError" },
        { "empty rankings", R"({"Pesan":"OK","dataPro":[],"dataCab":[]})", {}, {}, true, "" },
    };
    // The window is reused, so a case with fewer rows or no branch rows after one that filled them
    // shows that each load starts from empty grids.
    server().reply(Second, BranchRanked);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server().reply(First, c.first);
        // Counting from here, one request means the load stopped after the first, two that it went
        // on.
        const auto before = server().requests().size();
        const std::string out = load();
        EXPECT_EQ(rows(window->asgDtPro), c.pro);
        EXPECT_EQ(rows(window->asgData), c.cab);
        EXPECT_EQ(server().requests().size() - before, c.second ? 2u : 1u);
        EXPECT_EQ(window->asgDtCabPro->dataRowCount(), c.second ? 2 : 0);
        // An empty diagnostic means standard output must stay empty.
        if (*c.diagnostic)
            EXPECT_EQ(out.rfind(std::string(c.diagnostic) + ": ", 0), 0u) << out;
        else
            EXPECT_EQ(out, "");
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TopTenTest, TheWindowIsDestroyedWhenItCloses)
{
    server().reply(First, Ranked);
    server().reply(Second, BranchRanked);
    // The window is handed to a QPointer, which turns null once the window is deleted, and the
    // unique_ptr no longer owns it.
    QPointer<TfSelTopTen> shown = window.release();
    shown->show();
    // Showing the window starts the load by itself; the test waits for the last grid to fill.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->asgDtCabPro->dataRowCount() == 2; }));
    QTest::keyClick(shown, Qt::Key_Escape);
    // Escape closes the window and the window deletes itself, which the null pointer proves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
}

TEST(TopTenCells, CountsAreGroupedInTheUsersLocaleAndZeroIsNothing)
{
    struct Case
    {
        int count;
        QLocale locale;
        const char *shown;
    };
    // The grouping separator comes from the locale passed in: dot for Indonesian and German, comma
    // for English and C; zero gives empty text and a negative count keeps its minus sign.
    const Case cases[] = {
        { 25000, QLocale(QLocale::Indonesian, QLocale::Indonesia), "25.000" },
        { 25000, QLocale(QLocale::English, QLocale::UnitedStates), "25,000" },
        { 1234, QLocale::c(), "1,234" },
        { 12, QLocale(QLocale::Indonesian, QLocale::Indonesia), "12" },
        { 0, QLocale(QLocale::Indonesian, QLocale::Indonesia), "" },
        { -4500, QLocale(QLocale::German, QLocale::Germany), "-4.500" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(topten::formatCount(c.count, c.locale), c.shown) << c.count;
}

TEST(TopTenCells, FiguresAreWholeNumbersOrNone)
{
    EXPECT_EQ(topten::figure("12"), 12);
    EXPECT_EQ(topten::figure("-3"), -3);
    EXPECT_EQ(topten::figure(""), std::nullopt);
    EXPECT_EQ(topten::figure("null"), std::nullopt);
    // Decimals, letters and exponent notation are refused, and so is 2147483648, one more than the
    // largest 32-bit int; the empty string and null mean no figure at all.
    for (const char *bad : { "1.5", "abc", "1e3", "2147483648" }) {
        SCOPED_TRACE(bad);
        EXPECT_KORVAN_ERROR(topten::figure(bad), "ReplyError");
    }
}
