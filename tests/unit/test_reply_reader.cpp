#include "api/Replies.h"
#include "net/ReplyReader.h"

#include "ErrorMatchers.h"

#include <gtest/gtest.h>

namespace {

const TableLayout people { "data", { "KodeID", "Nama", "Area" } };

Reply read(const char *json, const TableLayout &layout = people,
    std::initializer_list<QByteArrayView> members = {})
{
    std::vector<QByteArrayView> wanted(members);
    return readReply(QByteArray(json), { &layout, 1 }, wanted);
}

QStringList row(const RowSet &rows, int r)
{
    QStringList cells;
    for (int c = 0; c < rows.columnCount(); ++c)
        cells << rows.cell(r, c);
    return cells;
}

} // namespace

TEST(ReplyReader, MembersGoToTheirColumnsInAnyOrderAndOthersAreIgnored)
{
    const Reply reply = read(R"({"data":[
        {"Area":"Bandung","KodeID":"P1","Extra":{"x":[1,2]},"Nama":"Asep"},
        {"Nama":"Budi","KodeID":"P2"}]})");
    ASSERT_FALSE(reply.error());
    const RowSet &rows = reply.table(0);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(row(rows, 0), (QStringList { "P1", "Asep", "Bandung" }));
    EXPECT_EQ(row(rows, 1), (QStringList { "P2", "Budi", "" }));
    EXPECT_FALSE(rows.hasValue(1, 2)) << "a missing member leaves its cell untouched";
}

TEST(ReplyReader, MemberNamesMatchExactlyWithCase)
{
    const Reply reply = read(R"({"data":[{"kodeid":"x","KodeID ":"y","Nama":"n"}]})");
    EXPECT_EQ(row(reply.table(0), 0), (QStringList { "", "n", "" }));
}

TEST(ReplyReader, ValuesReadThroughTheirTextForm)
{
    const Reply reply = read(R"({"data":[{"KodeID":1.50,"Nama":null,"Area":true},
                                         {"KodeID":-0e3,"Nama":false,"Area":{"a":[1.0,"b",null]}},
                                         {"KodeID":"tab\tquote\"\u00e9","Nama":"","Area":[]}]})");
    ASSERT_FALSE(reply.error());
    EXPECT_EQ(row(reply.table(0), 0), (QStringList { "1.50", "null", "true" }));
    EXPECT_EQ(row(reply.table(0), 1), (QStringList { "-0e3", "false", R"({"a":[1.0,"b",null]})" }));
    EXPECT_EQ(
        row(reply.table(0), 2), (QStringList { QString::fromUtf8("tab\tquote\"é"), "", "[]" }));
    EXPECT_TRUE(reply.table(0).hasValue(2, 1)) << "an empty text is a value";
}

TEST(ReplyReader, TopLevelMembersAsText)
{
    const Reply reply = read(R"({"totalV":12,"Pesan":"OK","data":[],"nested":{"k":[1,2.50]}})",
        people, { "totalV", "Pesan", "nested", "absent" });
    EXPECT_EQ(reply.member("totalV"), "12");
    EXPECT_EQ(reply.member("Pesan"), "OK");
    EXPECT_EQ(reply.member("nested"), R"({"k":[1,2.50]})");
    EXPECT_FALSE(reply.member("absent"));
    EXPECT_KORVAN_ERROR(reply.requireMember("absent"), "ReplyError");
}

TEST(ReplyReader, BrokenRepliesKeepTheRowsReadSoFar)
{
    struct Case
    {
        const char *name;
        const char *json;
        int rows;
        QString errorClass;
    };
    const Case cases[] = {
        { "truncated", R"({"data":[{"KodeID":"P1"},{"KodeID":"P2"},{"Kode)", 3, "JsonError" },
        { "element not an object", R"({"data":[{"KodeID":"P1"},7,{"KodeID":"P3"}]})", 1,
            "ReplyError" },
        { "data not an array", R"({"data":{"KodeID":"P1"}})", 0, "ReplyError" },
        { "data a string", R"({"data":"none"})", 0, "ReplyError" },
        { "no data", R"({"Pesan":"OK"})", 0, "ReplyError" },
        { "array at the top", R"([{"KodeID":"P1"}])", 0, "ReplyError" },
        { "not JSON", "<html>Internal error</html>", 0, "JsonError" },
        { "empty body", "", 0, "JsonError" },
        { "garbage after the object", R"({"data":[{"KodeID":"P1"}]} x)", 1, "JsonError" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = read(c.json);
        EXPECT_EQ(reply.table(0).rowCount(), c.rows);
        ASSERT_TRUE(reply.error());
        EXPECT_EQ(reply.error()->className(), c.errorClass);
        EXPECT_FALSE(reply.error()->message().isEmpty());
    }
}

TEST(ReplyReader, NonAsciiNamesDecodeAsUtf8AndLatinBytesAsWindows1252)
{
    const Reply utf8 = read("{\"data\":[{\"Nama\":\"D\xc3\xa9"
                            "d\xc3\xa9 \xe2\x82\xac\"}]}");
    EXPECT_EQ(utf8.table(0).cell(0, 1), QString::fromUtf8("Dédé €"));
    const Reply legacy = read("{\"data\":[{\"Nama\":\"D\xe9"
                              "d\xe9 \x80\"}]}");
    EXPECT_EQ(legacy.table(0).cell(0, 1), QString::fromUtf8("Dédé €"));
}

TEST(PromoterReply, BirthDatesAreStoredAsWireDatesAndABadOneStopsTheReading)
{
    const api::ListResult list = api::readPromoters(QByteArray(R"({"data":[
        {"KodeID":"P1","TglLahir":"1990-07-05"},
        {"KodeID":"P2","TglLahir":"1990-7-5 14:30:00"},
        {"KodeID":"P3","TglLahir":""},
        {"KodeID":"P4","TglLahir":"1899-12-30"},
        {"KodeID":"P5","TglLahir":"05/07/1990","Nama":"after"},
        {"KodeID":"P6"}]})"));
    const RowSet &rows = list.rows;
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.cell(0, api::promoter::TglLahir), "1990-07-05");
    EXPECT_EQ(rows.cell(1, api::promoter::TglLahir), "1990-07-05");
    EXPECT_EQ(rows.cell(2, api::promoter::TglLahir), "");
    EXPECT_EQ(rows.cell(3, api::promoter::TglLahir), "1899-12-30");
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->className(), "DateError");
    EXPECT_EQ(rows.cell(4, api::promoter::Nama), "") << "members after the failure are not read";
}

TEST(LoginReply, DataMustBeOneObjectAndMissingMembersStayUnset)
{
    const api::LoginReply ok = api::readLogin(
        QByteArray(R"({"data":{"Nama":"Demo","Userid":"demo","Promid":"C01","Other":1}})"));
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.fields.Userid, "demo");
    EXPECT_EQ(ok.fields.Promid, "C01");
    EXPECT_FALSE(ok.fields.Bagian);

    for (const char *bad :
        { R"({"data":[{"Userid":"demo"}]})", R"({"Userid":"demo"})", "[]", "" }) {
        SCOPED_TRACE(bad);
        const api::LoginReply reply = api::readLogin(QByteArray(bad));
        EXPECT_TRUE(reply.error);
        EXPECT_FALSE(reply.fields.Userid);
    }
}

TEST(BalanceReplies, LastBranchElementWinsAndMissingTotalsAreErrors)
{
    const api::BranchBalance b = api::readBranchBalance(QByteArray(
        R"({"data":[{"Nama":"A","Pemilik":"X"},{"Nama":"Cabang Bandung"}],"totalV":5,"totalF":"2"})"));
    EXPECT_FALSE(b.error);
    EXPECT_EQ(b.nama, "Cabang Bandung");
    EXPECT_EQ(b.pemilik, "X");
    EXPECT_EQ(b.totalV, "5");
    EXPECT_EQ(b.totalF, "2");

    const api::BranchBalance noTotals = api::readBranchBalance(QByteArray(R"({"data":[]})"));
    EXPECT_TRUE(noTotals.error);

    EXPECT_EQ(api::readPromoterBalance(QByteArray(R"({"totalV":3,"totalF":0})")).totalV, "3");
    EXPECT_KORVAN_ERROR(api::readPromoterBalance(QByteArray(R"({"totalV":3})")), "ReplyError");
    EXPECT_KORVAN_ERROR(api::readPromoterBalance(QByteArray("[]")), "ReplyError");
}

TEST(TopTenReply, AMissingKeyIsNotCarriedOverFromThePreviousElement)
{
    const api::TopTen top = api::readTopTen(QByteArray(
        R"({"Pesan":"OK","dataPro":[{"KodeID":"P1","Nama":"A","Jml":9},{"KodeID":"P2"}],"dataCab":[]})"));
    EXPECT_FALSE(top.error);
    ASSERT_EQ(top.promoters.rowCount(), 2);
    EXPECT_EQ(top.promoters.cell(1, api::topten::Nama), "");
    EXPECT_EQ(top.promoters.cell(1, api::topten::Jml), "");
    EXPECT_TRUE(api::readTopTen(QByteArray(R"({"dataPro":[]})")).error);
}

TEST(StatusReply, StatusKeyIsCaseSensitive)
{
    EXPECT_EQ(api::readStatus(QByteArray(R"({"pesan":"OK"})"), "pesan"), "OK");
    EXPECT_KORVAN_ERROR(api::readStatus(QByteArray(R"({"Pesan":"OK"})"), "pesan"), "ReplyError");
    EXPECT_KORVAN_ERROR(api::readStatus(QByteArray("not json"), "Pesan"), "JsonError");
}

TEST(ReplyReader, LongValuesAndLiteralsKeepTheirFullText)
{
    const QString longName(70000, u'x');
    const QByteArray json =
        "{\"data\":[{\"KodeID\":\"" + longName.toUtf8() + "\",\"Nama\":null,\"Area\":false}]}";
    const Reply reply = readReply(json, { &people, 1 });
    ASSERT_FALSE(reply.error());
    EXPECT_EQ(reply.table(0).cell(0, 0), longName);
    EXPECT_EQ(reply.table(0).cell(0, 1), "null");
    EXPECT_EQ(reply.table(0).cell(0, 2), "false");
}

TEST(HeldVouchersReply, DatesAreCheckedButKeptAsSentAndANullDateIsNone)
{
    struct Case
    {
        const char *json;
        QStringList paid; // "date|id" per row
        bool hasFree, hasPaid;
        const char *error; // class name, or empty
    };
    const Case cases[] = {
        { R"({"DataF":[],"DataV":[{"Tanggal":"2016-10-10","VoucherID":"V1"},
              {"VoucherID":"V2","Tanggal":"2016-10-10 14:30:00"}]})",
            { "2016-10-10|V1", "2016-10-10 14:30:00|V2" }, true, true, "" },
        { R"({"DataV":[{"Tanggal":null,"VoucherID":"V1"},{"Tanggal":"null","VoucherID":"V2"},
              {"Tanggal":"2016-01-02","VoucherID":"V3"}]})",
            { "|V1", "|V2", "2016-01-02|V3" }, false, true, "" },
        { R"({"DataV":[{"Tanggal":"2016-01-02","VoucherID":"V1"},{"Tanggal":"10/10/2016","VoucherID":"V2"},
              {"Tanggal":"2016-01-03","VoucherID":"V3"}]})",
            { "2016-01-02|V1", "10/10/2016|" }, false, true, "DateError" },
        { R"({"DataV":[{"Tanggal":"","VoucherID":"V1"}]})", { "|" }, false, true, "DateError" },
        { R"({"DataV":[{"Tanggal":20161010}]})", { "20161010|" }, false, true, "DateError" },
        { R"({"DataV":[{"tanggal":"x","VoucherID":"V1"}]})", { "|V1" }, false, true, "" },
        { R"({"DataF":[{"Tanggal":"2016-01-02"}]})", {}, true, false, "" },
        { R"({"DataV":{}})", {}, false, false, "ReplyError" },
        { R"({"DataV":[1]})", {}, false, true, "ReplyError" },
        { "not json", {}, false, false, "JsonError" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const api::HeldVouchers held = api::readVouchersHeld(QByteArray(c.json));
        QStringList paid;
        for (int r = 0; r < held.paid.rowCount(); ++r)
            paid << held.paid.cell(r, api::held::Tanggal) + "|"
                    + held.paid.cell(r, api::held::VoucherID);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(held.hasFree, c.hasFree);
        EXPECT_EQ(held.hasPaid, c.hasPaid);
        EXPECT_EQ(held.error ? held.error->className() : QString(), c.error);
    }
}

TEST(VoucherTransactionsReply, TheUnusedArraysMustStillBeArraysOfObjects)
{
    struct Case
    {
        const char *json;
        int rows;
        const char *error;
    };
    const Case cases[] = {
        { R"({"DtPro":[{"KodeID":"P1","x":{"y":[1]}}],"DtVoucher":[{"totalV":1}],
              "data":[{"Tanggal":"2024-03-31","Dispos":"Sekolah","Jumlah":5,"JmlFree":1,"ProID":"P1"}]})",
            1, "" },
        { R"({"data":[]})", 0, "" },
        { R"({"DtPro":[]})", 0, "" },
        { R"({"DtPro":{},"data":[{"Tanggal":"2024-03-31"}]})", 0, "ReplyError" },
        { R"({"DtVoucher":[1],"data":[{"Tanggal":"2024-03-31"}]})", 0, "ReplyError" },
        { R"({"data":[{"Tanggal":"2024-03-31"},"x",{"Tanggal":"2024-03-30"}]})", 1, "ReplyError" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const api::ListResult list = api::readVoucherTransactions(QByteArray(c.json));
        EXPECT_EQ(list.rows.rowCount(), c.rows);
        EXPECT_EQ(list.error ? list.error->className() : QString(), c.error);
    }
    const api::ListResult one = api::readVoucherTransactions(QByteArray(
        R"({"data":[{"ProID":"P1","JmlFree":1,"Jumlah":5,"Dispos":"Sekolah","Ket":"x","Tanggal":"2024-03-31"}]})"));
    ASSERT_EQ(one.rows.rowCount(), 1);
    EXPECT_EQ(row(one.rows, 0), (QStringList { "2024-03-31", "Sekolah", "5", "1", "P1" }));
}
