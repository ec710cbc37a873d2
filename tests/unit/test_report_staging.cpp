// How each report stages the elements of its reply into the staging database: the columns every
// key fills, the conversions, and what a bad element leaves behind. Against a real staging file.
#include "ErrorMatchers.h"
#include "QtPrinting.h"
#include "ReportFixtures.h"

#include "app/ProgramFolder.h"
#include "reports/DemoStaging.h"
#include "reports/ReplyStaging.h"
#include "reports/ReportKinds.h"
#include "reports/staging/StagingConnection.h"
#include "reports/staging/StagingQuery.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// With this day, 1990-05-20 gives "33 Th-9Bl", as in the umur cases. 2014-03-10 falls on a
// birthday and gives exactly 10 years, and 2024-03-11 lies one day ahead, so it gives no age.
const QDate today(2024, 3, 10);

class ReportStagingTest : public StagingFixture
{
protected:
    // Staging uses the fixed today, so ages staged from birth dates do not depend on the clock.
    StagingOutcome stage(const ReportKind &kind, const char *json)
    {
        return stageReply(ConTemp, kind.staging, QByteArray(json), today);
    }

    // All rows are deleted, not only earlier cases' rows, so rows() shows exactly what the current
    // reply staged.
    void clear(const QString &table) { ConTemp.cmdTemp("DELETE FROM " + table); }
};

struct MappingCase
{
    const char *element; // one element of "data"
    QString row; // as rows() shows it
};

} // namespace

// The element, staged alone, gives the row; nothing is refused.
#define EXPECT_MAPPING(kind, columns, ...)                                                         \
    for (const MappingCase &c : std::initializer_list<MappingCase> __VA_ARGS__) {                  \
        SCOPED_TRACE(c.element);                                                                   \
        clear(kind.staging.table);                                                                 \
        const QByteArray reply = QByteArray(R"({"data":[)") + c.element + "]}";                    \
        const StagingOutcome outcome = stageReply(ConTemp, kind.staging, reply, today);            \
        EXPECT_FALSE(outcome.failure) << outcome.failure->what();                                  \
        EXPECT_EQ(rows(kind.staging.table, columns), QStringList { c.row });                       \
    }

// Each date moves forward one day and keeps its time: 2024-12-31 becomes 2025-01-01T00:00:00,
// across the year. "JmlFree":"1" is stored as the number 1, unknown keys such as "Lain" are
// dropped, HTML in Ket is stored unchanged, and absent keys become NULL.
TEST_F(ReportStagingTest,
    TransferKeysFillTheirColumnsAndDatesMoveOnADay) { EXPECT_MAPPING(reports::voucherTransfers(),
    "KodeID, Tanggal, CabID, ProID, Dispos, Ket, Jumlah, JmlFree, SaldoJ, SaldoF",
    { { R"({"KodeID":"TV01","Tanggal":"2024-05-01","CabID":"C01","ProID":"P0012",)"
        R"("Dispos":"Sekolah","Ket":"Stok <b>&</b>","Jumlah":3,"JmlFree":"1","SaldoJ":97,)"
        R"("SaldoF":-2,"Lain":"x"})",
          "KodeID=TV01|Tanggal=2024-05-02T00:00:00|CabID=C01|ProID=P0012|Dispos=Sekolah|"
          "Ket=Stok <b>&</b>|Jumlah=3|JmlFree=1|SaldoJ=97|SaldoF=-2" },
        { R"({"SaldoF":5,"Tanggal":"2024-05-01 23:30:00","KodeID":"TV02"})",
            "KodeID=TV02|Tanggal=2024-05-02T23:30:00|CabID=NULL|ProID=NULL|Dispos=NULL|"
            "Ket=NULL|Jumlah=NULL|JmlFree=NULL|SaldoJ=NULL|SaldoF=5" },
        { R"({"KodeID":"TV03","Tanggal":"2024-12-31"})",
            "KodeID=TV03|Tanggal=2025-01-01T00:00:00|CabID=NULL|ProID=NULL|Dispos=NULL|"
            "Ket=NULL|Jumlah=NULL|JmlFree=NULL|SaldoJ=NULL|SaldoF=NULL" },
        // A null date is no date; a null text prints as the server's word.
        { R"({"KodeID":"TV04","Tanggal":null,"Ket":null,"Jumlah":0})",
            "KodeID=TV04|Tanggal=NULL|CabID=NULL|ProID=NULL|Dispos=NULL|Ket=null|Jumlah=0|"
            "JmlFree=NULL|SaldoJ=NULL|SaldoF=NULL" } }) }

// KodeID is filled from Dispos. Tanggal and CabID stay NULL even when the element sends them,
// while the other columns map as for transfers.
TEST_F(ReportStagingTest,
    TheRecapPutsTheDispositionIntoTheCodeToo) { EXPECT_MAPPING(reports::voucherRecap(),
    "KodeID, Tanggal, CabID, ProID, Dispos, Ket, Jumlah, JmlFree, SaldoJ, SaldoF",
    { { R"({"Dispos":"Transfer","Jumlah":3,"JmlFree":1})",
          "KodeID=Transfer|Tanggal=NULL|CabID=NULL|ProID=NULL|Dispos=Transfer|Ket=NULL|"
          "Jumlah=3|JmlFree=1|SaldoJ=NULL|SaldoF=NULL" },
        // The recap reads neither the code, the date nor the branch.
        { R"({"KodeID":"TV1","Tanggal":"x","CabID":"C9","Dispos":"Pameran","ProID":"P1",)"
          R"("Ket":"k","Jumlah":1,"JmlFree":2,"SaldoJ":3,"SaldoF":4})",
            "KodeID=Pameran|Tanggal=NULL|CabID=NULL|ProID=P1|Dispos=Pameran|Ket=k|Jumlah=1|"
            "JmlFree=2|SaldoJ=3|SaldoF=4" } }) }

// StaBayar accepts true, "FALSE", 2 and "0", stored as 1, 0, 1 and 0. The birth date itself is
// never stored: TglLahir is NULL, and Umur holds the age at today.
TEST_F(ReportStagingTest,
    TestResultsStageTheAgeInsteadOfTheBirthDate) { EXPECT_MAPPING(reports::testResults(),
    "KodeID, Nama, Instansi, Phone, Email, KetHasil, StaBayar, VoucherID, Umur, TglLahir",
    { { R"({"KodeID":"HT1","Nama":"Dédé","Instansi":"SMA 3","Phone":"0812","Email":"a@b",)"
        R"("KetHasil":"AV","StaBayar":true,"VoucherID":"V1","TglLahir":"1990-05-20"})",
          "KodeID=HT1|Nama=Dédé|Instansi=SMA 3|Phone=0812|Email=a@b|KetHasil=AV|StaBayar=1|"
          "VoucherID=V1|Umur=33 Th-9Bl|TglLahir=NULL" },
        { R"({"KodeID":"HT2","StaBayar":"FALSE","TglLahir":"2014-03-10 08:00:00"})",
            "KodeID=HT2|Nama=NULL|Instansi=NULL|Phone=NULL|Email=NULL|KetHasil=NULL|"
            "StaBayar=0|VoucherID=NULL|Umur=10 Th-0Bl|TglLahir=NULL" },
        { R"({"KodeID":"HT3","StaBayar":2})",
            "KodeID=HT3|Nama=NULL|Instansi=NULL|Phone=NULL|Email=NULL|KetHasil=NULL|"
            "StaBayar=1|VoucherID=NULL|Umur=NULL|TglLahir=NULL" },
        { R"({"KodeID":"HT4","StaBayar":"0"})",
            "KodeID=HT4|Nama=NULL|Instansi=NULL|Phone=NULL|Email=NULL|KetHasil=NULL|"
            "StaBayar=0|VoucherID=NULL|Umur=NULL|TglLahir=NULL" } }) }

TEST_F(ReportStagingTest, BirthDatesThatStandForNoneLeaveTheAgeEmpty)
{
    // A JSON null is accepted here with no age, yet the text "null" makes the element fail in the
    // bad-element cases below.
    for (const char *birth : { R"("")", R"("0000-00-00")", R"("1111-11-11")", R"("1899-12-30")",
             R"("7000-01-01")", R"("2024-03-11")", "null" }) {
        SCOPED_TRACE(birth);
        clear("Tr_Person");
        const QByteArray reply =
            QByteArray(R"({"data":[{"KodeID":"HT1","TglLahir":)") + birth + "}]}";
        const StagingOutcome outcome =
            stageReply(ConTemp, reports::testResults().staging, reply, today);
        // None of these values counts as a bad element, so the outcome reports no failure and the
        // row is still staged with only its age missing.
        EXPECT_FALSE(outcome.failure);
        EXPECT_EQ(rows("Tr_Person", "KodeID, Umur"), QStringList { "KodeID=HT1|Umur=NULL" });
    }
}

TEST_F(ReportStagingTest, TheTestRecapNamesItsColumnsItsOwnWayAndNullCountsAreZero) {
    // Every key lands one column over: CabID goes to KodeID, KodeID to Nama, Nama to Pemilik, Jml
    // to Jumlah and JFree to Free. A null or "null" count is stored as 0, and "1.5" keeps its
    // fraction, unlike transfer counts.
    EXPECT_MAPPING(reports::testRecap(), "KodeID, Nama, Pemilik, Jumlah, Free",
        { { R"({"CabID":"C01","KodeID":"P0012","Nama":"PROMOTOR SATU","Jml":5,"JFree":1})",
              "KodeID=C01|Nama=P0012|Pemilik=PROMOTOR SATU|Jumlah=5|Free=1" },
            { R"({"KodeID":"P0013","Jml":null,"JFree":2})",
                "KodeID=NULL|Nama=P0013|Pemilik=NULL|Jumlah=0|Free=2" },
            { R"({"KodeID":"P0014","Jml":"null","JFree":"1.5"})",
                "KodeID=NULL|Nama=P0014|Pemilik=NULL|Jumlah=0|Free=1.5" } })
}

// What one bad element or a reply of another shape leaves staged, and whether the window is to
// say "Tidak Ada Data Dalam Periode Tersebut".
TEST_F(ReportStagingTest, ABadElementStopsTheStagingAndKeepsTheRowsBeforeIt)
{
    struct Case
    {
        const char *what;
        const ReportKind &kind;
        const char *reply;
        int staged;
        bool failure;
    };
    // In the first case T1 and T2 are staged, T3's null balance stops the run, and T4 is never
    // reached, so 2 rows remain. Only the empty list stages nothing without a failure, so it is
    // the case that means an empty period.
    const Case cases[] = {
        { "a null balance", reports::voucherTransfers(),
            R"({"data":[{"KodeID":"T1","SaldoJ":1},{"KodeID":"T2","SaldoJ":2},)"
            R"({"KodeID":"T3","SaldoJ":null},{"KodeID":"T4","SaldoJ":4}]})",
            2, true },
        { "a number that is not whole", reports::voucherTransfers(),
            R"({"data":[{"KodeID":"T1","Jumlah":"2.5"}]})", 0, true },
        { "a date that does not convert", reports::voucherTransfers(),
            R"({"data":[{"KodeID":"T1","Tanggal":"2024-05-01"},{"KodeID":"T2","Tanggal":"01/05/2024"}]})",
            1, true },
        { "an empty date", reports::voucherTransfers(),
            R"({"data":[{"KodeID":"T1","Tanggal":""}]})", 0, true },
        { "a transfer without its code", reports::voucherTransfers(),
            R"({"data":[{"KodeID":"T1"},{"Jumlah":1}]})", 1, true },
        { "a recap without a disposition", reports::voucherRecap(),
            R"({"data":[{"Dispos":"A"},{"ProID":"P1","Jumlah":1},{"Dispos":"B"}]})", 1, true },
        { "a birth date as the text null", reports::testResults(),
            R"({"data":[{"KodeID":"H1"},{"KodeID":"H2","TglLahir":"null"}]})", 1, true },
        { "a payment state that is no yes or no", reports::testResults(),
            R"({"data":[{"KodeID":"H1","StaBayar":"ya"}]})", 0, true },
        { "a test without its code", reports::testResults(), R"({"data":[{"Nama":"X"}]})", 0,
            true },
        { "a count that is no number", reports::testRecap(),
            R"({"data":[{"KodeID":"P1","Jml":1},{"KodeID":"P2","Jml":"abc"}]})", 1, true },
        { "an element that is no object", reports::testRecap(),
            R"({"data":[{"KodeID":"P1"},"P2",{"KodeID":"P3"}]})", 1, true },
        { "no data member", reports::testRecap(), R"({"Pesan":"OK"})", 0, true },
        { "data that is no array", reports::testRecap(), R"({"data":{"KodeID":"P1"}})", 0, true },
        { "a reply that is an array", reports::testRecap(), R"([{"KodeID":"P1"}])", 0, true },
        { "an empty list", reports::testRecap(), R"({"data":[]})", 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear(c.kind.staging.table);
        const StagingOutcome outcome = stage(c.kind, c.reply);
        EXPECT_EQ(outcome.staged, c.staged);
        EXPECT_EQ(outcome.failure.has_value(), c.failure);
        // Counting AutoID rows checks the table itself. Rows staged before the bad element must
        // still be there, matching the outcome's count.
        EXPECT_EQ(rows(c.kind.staging.table, "AutoID").size(), c.staged) << "rows in the table";
    }
}

// A reply that cannot be read is no empty period: it is told, with the reason, and stages nothing.
TEST_F(ReportStagingTest, AReplyThatCannotBeReadIsToldAndStagesNothing)
{
    // These replies throw JsonError instead of returning an outcome with a failure. In each of
    // them a readable P1 element comes before the defect.
    const std::pair<const char *, QByteArray> cases[] = {
        { "not JSON", "<html>Server Error</html>" },
        { "JSON that breaks off", R"({"data":[{"KodeID":"P1"},{"KodeID":"P2")" },
        { "a lone surrogate", R"({"data":[{"KodeID":"P1"},{"KodeID":"\ud800"}]})" },
        { "a NUL byte", QByteArray(R"({"data":[{"KodeID":"P1"},{"KodeID":"P)") + '\0' + R"("}]})" },
        { "a number out of range", R"({"data":[{"KodeID":"P1","Jml":1e99999}]})" },
    };
    for (const auto &[what, reply] : cases) {
        SCOPED_TRACE(what);
        clear(reports::testRecap().staging.table);
        try {
            stageReply(ConTemp, reports::testRecap().staging, reply, today);
            // Any other exception type escapes the catch and fails the test, so only JsonError is
            // accepted.
            ADD_FAILURE() << "no error";
        } catch (const JsonError &e) {
            EXPECT_TRUE(
                e.message().startsWith("Data dari server tidak dapat dibaca: JSON tidak valid"))
                << e.what();
        }
        // P1 is not staged even though it precedes the defect, so the whole reply must be parsed
        // before anything is written.
        EXPECT_TRUE(rows(reports::testRecap().staging.table, "AutoID").isEmpty());
        // The demo's count reply goes through addTestCounts, which must reject the same texts in
        // the same way.
        EXPECT_THROW(addTestCounts(ConTemp, reply), JsonError) << "the demo's second reply too";
    }
}

TEST_F(ReportStagingTest, AMissingTableIsADatabaseErrorNotAnEmptyReport)
{
    // Tr_Promotor is the test recap's staging table, as clear and rows use it above.
    ConTemp.cmdTemp("DROP TABLE Tr_Promotor");
    // The missing table must surface as a DatabaseError rather than as zero staged rows, which the
    // window would take for an empty period.
    EXPECT_KORVAN_ERROR(
        stage(reports::testRecap(), R"({"data":[{"KodeID":"P1"}]})"), "DatabaseError");
}

TEST_F(ReportStagingTest, TheDemoAddsEachPromotersTestsOfThePeriod)
{
    // The demo stages promoters with KodeID in Nama and Nama in Pemilik, as the expected rows
    // show.
    const StagingOutcome promoters = stage(reports::demo(),
        R"({"data":[{"KodeID":"P1","Nama":"Asep","Area":"Bandung","Phone":"081"},)"
        R"({"KodeID":"P2","Nama":"Dewi","Area":"Garut"},{"KodeID":"P3","Nama":"Rina"}]})");
    ASSERT_FALSE(promoters.failure);
    // Counts are matched to staged promoters by KodeID. P2 gets 4, and its null JFree becomes 0.
    // P1's "x" count becomes 0 without stopping P1's Free of 2. P9 matches no promoter and adds no
    // row, and P3, which has no counts, keeps 0 and 0.
    addTestCounts(ConTemp,
        R"({"data":[{"CabID":"C01","KodeID":"P2","Nama":"Dewi","Jml":4,"JFree":null},)"
        R"({"KodeID":"P1","Jml":"x","JFree":2},{"KodeID":"P9","Jml":7,"JFree":7}]})");
    EXPECT_EQ(rows("Tr_Promotor", "Nama, Pemilik, Area, Phone, Jumlah, Free"),
        QStringList({ "Nama=P1|Pemilik=Asep|Area=Bandung|Phone=081|Jumlah=0|Free=2",
            "Nama=P2|Pemilik=Dewi|Area=Garut|Phone=NULL|Jumlah=4|Free=0",
            "Nama=P3|Pemilik=Rina|Area=NULL|Phone=NULL|Jumlah=0|Free=0" }));
}
