// The client's readers against the development server's own routes: every endpoint answers with
// the members the client reads, transfers, edits and password changes stick, and the reports have
// rows for any past period.
#include "ErrorMatchers.h"
#include "FakeServer.h"

#include "api/Bodies.h"
#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/Version.h"
#include "net/Http.h"
#include "update/ControlFile.h"
#include "update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include "Routes.h"
#include "SampleData.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

// One development server and its sample state serve the whole suite, so writes persist between
// tests. Each test that changes balances or promoter data uses its own code (P0002, P0003, P0004,
// P0005). The password test sets the password back at its end.
class DevServerTest : public ::testing::Test
{
protected:
    // The shared state must exist before the server, because the route setup handed to FakeServer
    // registers routes on *s_shared. The sample holds defaultPromoterCount promoters dated from
    // devdata::localToday.
    static void SetUpTestSuite()
    {
        s_shared = std::make_unique<devdata::SharedState>();
        s_shared->state =
            devdata::makeSampleState(devdata::defaultPromoterCount, devdata::localToday());
        s_shared->updateFolder = KORVAN_DEV_UPDATE_FOLDER;
        s_server = std::make_unique<FakeServer>([](httplib::Server &server, int port) {
            devdata::addRoutes(server, *s_shared, devdata::Port(port));
        });
    }
    // The server goes first: its routes refer to the shared state, which must outlive them.
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_shared.reset();
    }

    static std::string host() { return testLoopbackAddress(); }
    static QString server() { return QString::fromStdString(host()); }
    // The api base always uses port 4991. Builders given server() alone, such as
    // branchTransfersUrl, add their own port and path, and the update tests use port 8080.
    static QString base() { return QStringLiteral("http://%1:4991/api/").arg(server()); }

    static inline std::unique_ptr<devdata::SharedState> s_shared;
    static inline std::unique_ptr<FakeServer> s_server;

    // These dates come from QDate::currentDate while the sample was built from
    // devdata::localToday. longAgo reaches six months back so the ranges below reach into the
    // sample's history.
    const QDate today = QDate::currentDate();
    const QDate monthStart = QDate(today.year(), today.month(), 1);
    const QDate longAgo = today.addMonths(-6);
};

// Fails with the reader's error text when a reply did not parse, and requires at least one row.
// The trace label tells which endpoint failed.
void expectRows(const api::ListResult &list, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_FALSE(list.error) << (list.error ? list.error->what() : "");
    EXPECT_GT(list.rows.rowCount(), 0);
}

} // namespace

TEST_F(DevServerTest, EveryListAnswersWithTheMembersTheClientReads)
{
    const api::ListResult promoters =
        api::readPromoters(getUrlBytes(api::promotersUrl(base(), "C01")));
    expectRows(promoters, "promoters");
    // Every sample promoter is listed, and each column from KodeID to Kelamin, taken as
    // consecutive numbers, has a value in the first row.
    ASSERT_EQ(promoters.rows.rowCount(), devdata::defaultPromoterCount);
    for (int c = api::promoter::KodeID; c <= api::promoter::Kelamin; ++c)
        EXPECT_TRUE(promoters.rows.hasValue(0, c)) << "column " << c;
    const QString code = promoters.rows.cell(0, api::promoter::KodeID);

    expectRows(api::readRegions(getUrlBytes(api::provincesUrl(base()))), "provinces");
    // A Propinsi cell begins with the two-character province code, as in 32_Jawa Barat written by
    // the edit test below, and the cities endpoint takes that code.
    const QString province = promoters.rows.cell(0, api::promoter::Propinsi).left(2);
    expectRows(api::readRegions(getUrlBytes(api::citiesUrl(base(), province))), "cities");
    expectRows(api::readBranchTopTen(getUrlBytes(api::branchTopTenUrl(server(), "C01"))),
        "branch top ten");
    expectRows(
        api::readTransfers(getUrlBytes(api::branchTransfersUrl(server(), "C01", longAgo, today))),
        "branch transfers");
    expectRows(api::readVoucherRecap(
                   getUrlBytes(api::branchVoucherRecapUrl(server(), "C01", longAgo, today))),
        "voucher recap");
    expectRows(
        api::readTestResults(getUrlBytes(api::branchTestResultsUrl(base(), "C01", longAgo, today))),
        "branch test results");
    expectRows(api::readTestRecap(getUrlBytes(api::testRecapUrl(base(), "C01", longAgo, today))),
        "test recap");
    expectRows(
        api::readTransfers(getUrlBytes(api::promoterTransfersUrl(base(), code, longAgo, today))),
        "promoter transfers");
    // One promoter's test results are checked only for the absence of an error, not for a row
    // count.
    const api::ListResult tests = api::readTestResults(
        getUrlBytes(api::promoterTestResultsUrl(base(), longAgo, today, code)));
    EXPECT_FALSE(tests.error);

    const api::TopTen top = api::readTopTen(getUrlBytes(api::topTenUrl(base(), "C01")));
    EXPECT_FALSE(top.error);
    EXPECT_EQ(top.pesan, "OK");
    EXPECT_GT(top.promoters.rowCount(), 0);
    EXPECT_GT(top.branches.rowCount(), 0);

    const api::HeldVouchers held =
        api::readVouchersHeld(getUrlBytes(api::vouchersHeldUrl(base(), "C01")));
    EXPECT_FALSE(held.error);
    EXPECT_GT(held.free.rowCount() + held.paid.rowCount(), 0);

    EXPECT_FALSE(api::readPromoterKey(getUrlBytes(api::promoterKeyUrl(base(), code))).isEmpty());
    EXPECT_EQ(GetStaStr(api::cekServerUrl(base())), "OK");
}

TEST_F(DevServerTest, ATransferMovesVouchersAndARefusalMovesNothing)
{
    const QString code = "P0002";
    auto branch = [&] {
        return api::readBranchBalance(getUrlBytes(api::branchBalanceUrl(base(), "C01")));
    };
    auto promoter = [&] {
        return api::readPromoterBalance(getUrlBytes(api::promoterBalanceUrl(base(), code)));
    };
    const api::BranchBalance before = branch();
    ASSERT_FALSE(before.error);
    const api::VoucherTotals promoterBefore = promoter();

    // The returned Pesan member is compared with OK. Two paid and one free must be accepted, while
    // 999999 paid must be refused.
    auto transfer = [&](const QString &paid, const QString &free) {
        return KirimData(api::voucherTransferUrl(base(), "C01"),
            { { "KodeID", code }, { "Jumlah", paid }, { "JmlFree", free }, { "SaldoJ", "0" },
                { "SaldoF", "0" }, { "Dispos", "Jual" }, { "Ket", "" }, { "UserID", "user" } },
            "Pesan");
    };
    EXPECT_EQ(transfer("2", "1"), "OK");
    EXPECT_NE(transfer("999999", "0"), "OK");

    const api::BranchBalance after = branch();
    // Exact differences show that the accepted transfer took 2 paid and 1 free from the branch and
    // gave the promoter the 2 paid, and that the refused one moved nothing.
    EXPECT_EQ(after.totalV->toInt(), before.totalV->toInt() - 2);
    EXPECT_EQ(after.totalF->toInt(), before.totalF->toInt() - 1);
    EXPECT_EQ(promoter().totalV.toInt(), promoterBefore.totalV.toInt() + 2);

    const api::ListResult month =
        api::readTransfers(getUrlBytes(api::promoterTransfersUrl(base(), code, monthStart, today)));
    ASSERT_GT(month.rows.rowCount(), 0);
    // This month's list is expected to end with the transfer just sent, carrying 2 paid vouchers.
    EXPECT_EQ(month.rows.cell(month.rows.rowCount() - 1, api::transfer::Jumlah), "2");
}

TEST_F(DevServerTest, AnEmptyHolderCodeHoldsNoVouchers)
{
    // Spent vouchers have no holder; an empty code must not find them.
    const api::VoucherTotals totals =
        api::readPromoterBalance(getUrlBytes(api::promoterBalanceUrl(base(), "")));
    // Totals come back as the text 0, not as an empty value.
    EXPECT_EQ(totals.totalV, "0");
    EXPECT_EQ(totals.totalF, "0");
    const api::HeldVouchers held =
        api::readVouchersHeld(getUrlBytes(api::vouchersHeldUrl(base(), "")));
    EXPECT_FALSE(held.error);
    EXPECT_EQ(held.free.rowCount() + held.paid.rowCount(), 0);
}

TEST_F(DevServerTest, EditsAndPasswordChangesStick)
{
    const JsonMembers edit { { "KodeID", "P0003" }, { "Nama", "Nama Baru" }, { "Pemilik", "--" },
        { "Phone", "0800" }, { "Email", "--" }, { "Lembaga", "--" }, { "Area", "Bandung" },
        { "Propinsi", "32_Jawa Barat" }, { "Kelamin", "P" }, { "TglLahir", "1899/12/30" } };
    // The edit reply carries its status in the lowercase pesan member, unlike the transfer's
    // Pesan.
    EXPECT_EQ(KirimData(api::promoterEditUrl(base(), "P0003"), edit, "pesan"), "OK");
    const api::ListResult list = api::readPromoters(getUrlBytes(api::promotersUrl(base(), "C01")));
    ASSERT_GT(list.rows.rowCount(), 2);
    // P0003 is read at row 2, so this relies on the list keeping the sample's order.
    EXPECT_EQ(list.rows.cell(2, api::promoter::Phone), "0800");
    // The birth date 1899/12/30 is listed back as an empty text.
    EXPECT_EQ(list.rows.cell(2, api::promoter::TglLahir), "");

    // The new password holds a slash, which the URL builder encodes so it stays one path segment.
    // The old password must then give no user id, and the new one must give branch C01.
    EXPECT_EQ(
        api::readStatus(getUrlBytes(api::updUserPassUrl(base(), "demo", "baru/1")), "Pesan"), "OK");
    EXPECT_FALSE(api::readLogin(getUrlBytes(api::loginUrl(base(), "demo", "demo")))
                     .fields.Userid.value_or("")
                     .size());
    EXPECT_EQ(
        api::readLogin(getUrlBytes(api::loginUrl(base(), "demo", "baru/1"))).fields.Promid, "C01");
    // Restoring demo/demo keeps logins working for later tests on the shared state.
    EXPECT_EQ(
        api::readStatus(getUrlBytes(api::updUserPassUrl(base(), "demo", "demo")), "Pesan"), "OK");
}

TEST_F(DevServerTest, TheUpdateIsSignedWithTheKeyBuiltIntoTheClientAndOffersANewerVersion)
{
    // Skips when the build flag says the server has no signed update to serve.
    if (!KORVAN_DEV_UPDATE_SIGNED)
        GTEST_SKIP() << "a build without the development key serves no signed update";
    setUpdatePublicKey({});
    const QString base = QStringLiteral("http://%1:8080/download/UPDATE_APP/").arg(server());
    const ControlFile control = parseControlFile(getUrlBytes(base + ControlFileName));
    EXPECT_TRUE(verifyControlFile(control));
    // The served version must be newer than the running program's, so the client would offer it.
    EXPECT_GT(control.version, programVersion());
    ASSERT_FALSE(control.files.isEmpty());
    // Every listed file is fetched and must match the size and SHA-256 digest recorded for it in
    // the control file.
    for (const UpdateFile &file : control.files) {
        SCOPED_TRACE(file.name.toStdString());
        const QByteArray content = getUrlBytes(base + file.name);
        EXPECT_EQ(content.size(), file.size);
        EXPECT_EQ(QCryptographicHash::hash(content, QCryptographicHash::Sha256), file.sha256);
    }
}

TEST_F(DevServerTest, TheUpdateRouteServesNothingOutsideItsFolder)
{
    const QString base = QStringLiteral("http://%1:8080/download/UPDATE_APP/").arg(server());
    // %25 is an encoded percent sign, so each piece decodes once to %2e%2e and twice to a parent
    // step. Twelve pieces would climb twelve levels.
    const QString up = QStringLiteral("%252e%252e/").repeated(12);
    // Encoded and double-encoded dots and slashes, a climb through a subfolder, an absolute path
    // and the bare Data folder name must each fail with HttpError instead of returning bytes.
    for (const QString &outside :
        { QStringLiteral("..%2FCMakeCache.txt"), QStringLiteral("Data/../../CMakeCache.txt"),
            up + "etc/passwd", QStringLiteral("%252e%252e%252fCMakeCache.txt"),
            QStringLiteral("%2e%2e/CMakeCache.txt"), QStringLiteral("/etc/passwd"),
            QStringLiteral("Data") }) {
        SCOPED_TRACE(outside.toStdString());
        EXPECT_THROW(getUrlBytes(base + outside), HttpError);
    }
    // A file inside the folder is still served, so the refusals above are not a general failure.
    EXPECT_EQ(getUrlBytes(base + "README-UPDATE.txt").left(13), "Korvan Cabang");
}

TEST_F(DevServerTest, TextsSurviveARoundTripExactly)
{
    // Quotes, backslashes, control characters including NUL, non-ASCII letters, a character beyond
    // 16 bits, U+2028, HTML-like text and outer spaces must all come back unchanged.
    const QString texts[] = {
        QStringLiteral("\"quoted\" and \\ back\\slash"),
        QStringLiteral("tab\tnew line\ncarriage\rbell\u0007 nul:") + QChar(0)
            + QStringLiteral(":end"),
        QString::fromUtf8("Dédé Ñoño 日本語 😀 \u2028"),
        QStringLiteral("</script><b>&amp;</b>"),
        QStringLiteral("  spaces kept  "),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const JsonMembers edit { { "KodeID", "P0004" }, { "Nama", "Nama" }, { "Pemilik", text },
            { "Phone", text }, { "Email", "--" }, { "Lembaga", text }, { "Area", "Bandung" },
            { "Propinsi", "32_Jawa Barat" }, { "Kelamin", "L" }, { "TglLahir", "1990-01-02" } };
        ASSERT_EQ(KirimData(api::promoterEditUrl(base(), "P0004"), edit, "pesan"), "OK");
        const api::ListResult list =
            api::readPromoters(getUrlBytes(api::promotersUrl(base(), "C01")));
        ASSERT_FALSE(list.error);
        // The row is found by code, so the list's order does not matter here.
        const int row = list.rows.findRow(api::promoter::KodeID, "P0004");
        ASSERT_GE(row, 0);
        for (int column : { api::promoter::Pemilik, api::promoter::Phone, api::promoter::Lembaga })
            EXPECT_EQ(list.rows.cell(row, column), text) << "column " << column;
    }
}

TEST_F(DevServerTest, ATransferBeyondTheBranchsStockMovesNothing)
{
    const QString code = "P0005";
    auto totals = [&] {
        const api::BranchBalance branch =
            api::readBranchBalance(getUrlBytes(api::branchBalanceUrl(base(), "C01")));
        const api::VoucherTotals promoter =
            api::readPromoterBalance(getUrlBytes(api::promoterBalanceUrl(base(), code)));
        return std::array { branch.totalV->toInt(), branch.totalF->toInt(), promoter.totalV.toInt(),
            promoter.totalF.toInt() };
    };
    auto transfersOfTheMonth = [&] {
        return api::readTransfers(
            getUrlBytes(api::promoterTransfersUrl(base(), code, monthStart, today)))
            .rows.rowCount();
    };
    const auto before = totals();
    const int transfersBefore = transfersOfTheMonth();
    // Each order goes one past the branch's paid or free stock, or sends a negative free count.
    // Each must be refused as a whole.
    const int paidStock = before[0], freeStock = before[1];
    ASSERT_GT(paidStock, 0);
    const std::pair<int, int> orders[] = {
        { paidStock + 1, 0 },
        { 0, freeStock + 1 },
        { paidStock, freeStock + 1 }, // the paid part alone would fit: still nothing moves
        { 1, -1 },
    };
    for (const auto &[paid, free] : orders) {
        SCOPED_TRACE(std::to_string(paid) + " + " + std::to_string(free));
        const QString status = KirimData(api::voucherTransferUrl(base(), "C01"),
            api::voucherTransferBody({ code, paid, free, "Jual", "" }), "Pesan");
        EXPECT_NE(status, "OK");
        // A refusal still carries a message, and all four totals, branch and promoter, stay
        // exactly as before.
        EXPECT_FALSE(status.isEmpty());
        EXPECT_EQ(totals(), before);
    }
    EXPECT_EQ(transfersOfTheMonth(), transfersBefore) << "no transfer recorded";
}

// The reports have rows for any past month, a few hundred of them for the default branch, the
// same each time they are asked; one promoter's rows are that promoter's part of the branch's.
TEST_F(DevServerTest, EveryReportAnswersAnyPastMonthWithAFewHundredRowsTheSameEachTime)
{
    const QDate lastMonth = monthStart.addMonths(-1);
    // Last month, seven months back and three years back. Each period runs from the month's first
    // day to its last.
    for (const QDate first : { lastMonth, monthStart.addMonths(-7), monthStart.addYears(-3) }) {
        SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
        const QDate last = first.addMonths(1).addDays(-1);
        const QString transfers = api::branchTransfersUrl(server(), "C01", first, last);
        const QString tests = api::branchTestResultsUrl(base(), "C01", first, last);
        const QString recap = api::branchVoucherRecapUrl(server(), "C01", first, last);
        const api::ListResult branchTransfers = api::readTransfers(getUrlBytes(transfers));
        const api::ListResult branchTests = api::readTestResults(getUrlBytes(tests));
        EXPECT_FALSE(branchTransfers.error);
        EXPECT_FALSE(branchTests.error);
        // At least 150 and at most 1000 rows for each branch report.
        for (const int rows : { branchTransfers.rows.rowCount(), branchTests.rows.rowCount() }) {
            EXPECT_GE(rows, 150);
            EXPECT_LE(rows, 1000);
        }
        EXPECT_GE(api::readVoucherRecap(getUrlBytes(recap)).rows.rowCount(), 40);
        // Two requests for one period return identical bytes, so the reports are not drawn anew on
        // each request.
        EXPECT_EQ(getUrlBytes(transfers), getUrlBytes(transfers));
        EXPECT_EQ(getUrlBytes(tests), getUrlBytes(tests));

        const QString code = "P0003";
        const api::ListResult own =
            api::readTransfers(getUrlBytes(api::promoterTransfersUrl(base(), code, first, last)));
        // The branch rows whose ProID is P0003, in branch order, must give the same KodeID
        // sequence as P0003's own report, and that sequence must not be empty.
        QStringList inBranch, promoters;
        for (int r = 0; r < branchTransfers.rows.rowCount(); ++r) {
            if (branchTransfers.rows.cell(r, api::transfer::ProID) == code)
                inBranch << branchTransfers.rows.cell(r, api::transfer::KodeID);
        }
        for (int r = 0; r < own.rows.rowCount(); ++r)
            promoters << own.rows.cell(r, api::transfer::KodeID);
        EXPECT_EQ(promoters, inBranch);
        EXPECT_FALSE(promoters.isEmpty());
    }
    const QDate nextYear = today.addYears(1);
    EXPECT_EQ(api::readTransfers(getUrlBytes(api::branchTransfersUrl(
                                     server(), "C01", nextYear, nextYear.addDays(30))))
                  .rows.rowCount(),
        0)
        << "nothing happens in the future";
}

TEST_F(DevServerTest, ASlowedServerAnswersTheSameLaterAndTrickled)
{
    const QString url = api::cekServerUrl(base());
    const QByteArray normal = getUrlBytes(url);
    // delay holds the answer back and trickle is spent per byte, so an answer of n bytes takes at
    // least 200 + 5 * n ms. For 10 bytes that is at least 250 ms.
    s_shared->delay = std::chrono::milliseconds(200);
    s_shared->trickle = std::chrono::milliseconds(5);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(getUrlBytes(url), normal);
    EXPECT_GE(clock.elapsed(), 200 + 5 * normal.size());
    // Both go back to zero because every later test shares this state.
    s_shared->delay = std::chrono::milliseconds(0);
    s_shared->trickle = std::chrono::milliseconds(0);
}

// Built without a server. 2000 promoters is 50 times 40, and each report's rows must grow by more
// than 20 times.
TEST(DevServerSample, MorePromotersGiveMoreReportRows)
{
    const auto today = devdata::localToday();
    const devdata::DevState small = devdata::makeSampleState(40, today);
    const devdata::DevState big = devdata::makeSampleState(2000, today);
    // A month within the sample history and one before it.
    for (const int daysBack : { 40, 400 }) {
        SCOPED_TRACE(daysBack);
        // A 30-day period ending daysBack days ago; for 40 it runs from 70 to 40 days back.
        const devdata::Period month { devdata::isoDate(today - std::chrono::days(daysBack + 30)),
            devdata::isoDate(today - std::chrono::days(daysBack)) };
        // A period's rows are those archived for C01 plus the live C01 records dated inside it.
        const auto transfers = [&](const devdata::DevState &state) {
            return devdata::archivedTransfers(state, "C01", month).size()
                + std::ranges::count_if(state.transfers, [&](const devdata::Transfer &t) {
                      return t.cabId == "C01" && month.contains(t.tanggal);
                  });
        };
        const auto tests = [&](const devdata::DevState &state) {
            return devdata::archivedTests(state, "C01", month).size()
                + std::ranges::count_if(state.tests, [&](const devdata::TestResult &t) {
                      return t.cabId == "C01" && month.contains(t.tanggal);
                  });
        };
        EXPECT_GT(transfers(big), 20 * transfers(small));
        EXPECT_GT(tests(big), 20 * tests(small));
    }
}
