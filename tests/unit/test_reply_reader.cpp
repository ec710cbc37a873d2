/*
 * Unit tests for readReply and the typed api readers built on it. A JSON body is read against a
 * TableLayout that names an array member and its columns. The result is a Reply holding one RowSet
 * per layout, the requested top-level members as text, and at most one error; rows read before a
 * failure are kept. The helpers read() and row() wrap the one-layout call and turn a row into
 * strings. The typed readers are checked for how they map members, nulls, dates and shape errors
 * into their own result structs.
 */
#include "api/Replies.h"
#include "net/ReplyReader.h"

#include "ErrorMatchers.h"

#include <gtest/gtest.h>

namespace {

// Column order fixes the cell indexes: 0 is KodeID, 1 is Nama, 2 is Area. Every row() comparison
// below lists cells in that order.
const TableLayout people { "data", { "KodeID", "Nama", "Area" } };

// Reads with exactly one layout, passed as a one-element span over its address. Only the top-level
// members named in members are kept as text.
Reply read(const char *json, const TableLayout &layout = people,
    std::initializer_list<QByteArrayView> members = {})
{
    std::vector<QByteArrayView> wanted(members);
    // QByteArray(const char *) stops at the first zero byte. So an empty literal gives an empty
    // body, which is how the "empty body" case reaches the reader.
    return readReply(QByteArray(json), { &layout, 1 }, wanted);
}

// A cell without a value reads back as an empty string here. hasValue is the only way to tell a
// missing member from an empty text.
QStringList row(const RowSet &rows, int r)
{
    QStringList cells;
    for (int c = 0; c < rows.columnCount(); ++c)
        cells << rows.cell(r, c);
    return cells;
}

} // namespace

// The first record lists its members out of column order and carries an unknown nested member,
// which must be skipped whole. The second record has no Area, so cell (1, 2) is both empty and
// valueless.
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
    // Neither a lower-case name nor a name with a trailing blank reaches KodeID, so only Nama
    // (column 1) is filled.
    const Reply reply = read(R"({"data":[{"kodeid":"x","KodeID ":"y","Nama":"n"}]})");
    EXPECT_EQ(row(reply.table(0), 0), (QStringList { "", "n", "" }));
}

// Each cell holds the JSON text of its value. Numbers keep their spelling (1.50 stays 1.50, not
// 1.5). The literals null, true and false become those words, and objects and arrays keep their
// raw text. Only strings are unescaped.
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

// Only the names passed to read() are kept. "absent" gives an empty optional from member() and a
// ReplyError from requireMember(). The data array is still read as a table at the same time.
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

// Each case gives the rows expected to survive and the error class. Text that is not valid JSON
// gives JsonError; valid JSON of the wrong shape gives ReplyError.
TEST(ReplyReader, BrokenRepliesKeepTheRowsReadSoFar)
{
    struct Case
    {
        const char *name;
        const char *json;
        int rows;
        QString errorClass;
    };
    // "truncated" expects 3 rows because the third record was begun before the text ran out. In
    // "element not an object", the 7 ends the table after P1, so P3 is never read. "garbage after
    // the object" keeps its row and still fails.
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
        // Every failure must carry a message as well as a class.
        EXPECT_FALSE(reply.error()->message().isEmpty());
    }
}

// The first body is valid UTF-8. The second spells the same letters as single high bytes that are
// not valid UTF-8. Both must give the same text.
TEST(ReplyReader, NonAsciiNamesDecodeAsUtf8AndLatinBytesAsWindows1252)
{
    const Reply utf8 = read("{\"data\":[{\"Nama\":\"D\xc3\xa9"
                            "d\xc3\xa9 \xe2\x82\xac\"}]}");
    EXPECT_EQ(utf8.table(0).cell(0, 1), QString::fromUtf8("Dédé €"));
    const Reply legacy = read("{\"data\":[{\"Nama\":\"D\xe9"
                              "d\xe9 \x80\"}]}");
    EXPECT_EQ(legacy.table(0).cell(0, 1), QString::fromUtf8("Dédé €"));
}

// readPromoters stores accepted birth dates as yyyy-MM-dd, so "1990-7-5 14:30:00" is padded and
// its time dropped. Anything it cannot read gives an empty cell instead of an error: null, the
// string "null", a day-first date, 30 February, or a bare number.
TEST(PromoterReply, BirthDatesAreStoredAsWireDatesAndOddOnesAsNoDate)
{
    struct Case
    {
        const char *value; // the member's JSON value
        const char *stored;
    };
    const Case cases[] = {
        { R"("1990-07-05")", "1990-07-05" },
        { R"("1990-7-5 14:30:00")", "1990-07-05" },
        { R"("1990-07-05T00:00:00.000Z")", "1990-07-05" },
        { R"("")", "" },
        { R"("1899-12-30")", "1899-12-30" },
        { "null", "" },
        { R"("null")", "" },
        { R"("05/07/1990")", "" },
        { R"("1990-02-30")", "" },
        { "19900705", "" },
    };
    // One body holds a record per case plus a final record, so row r lines up with cases[r]. Nama
    // comes after TglLahir in each record to show reading goes on past the date.
    QByteArray json = "{\"data\":[";
    for (const Case &c : cases)
        json += R"({"KodeID":"P","TglLahir":)" + QByteArray(c.value) + R"(,"Nama":"after"},)";
    json += R"({"KodeID":"last"}]})";

    const api::ListResult list = api::readPromoters(json);
    EXPECT_FALSE(list.error) << (list.error ? list.error->what() : "");
    const RowSet &rows = list.rows;
    // Ten cases plus the closing record make 11 rows.
    ASSERT_EQ(rows.rowCount(), int(std::size(cases)) + 1) << "an odd date never stops the list";
    for (int r = 0; r < int(std::size(cases)); ++r) {
        SCOPED_TRACE(cases[r].value);
        EXPECT_EQ(rows.cell(r, api::promoter::TglLahir), cases[r].stored);
        EXPECT_EQ(rows.cell(r, api::promoter::Nama), "after") << "the row is read on";
    }
}

TEST(ReplyReader, NullIsMissingOnlyWhereTheLayoutSaysSo)
{
    // The final {0} marks column 0 (KodeID) as the column where the assertions expect a JSON null
    // to count as missing. Nulls in Nama and Area still read as the word null.
    const TableLayout layout { "data", { "KodeID", "Nama", "Area" }, TableLayout::Shape::Array,
        true, nullptr, { 0 } };
    const Reply reply = read(R"({"data":[
        {"KodeID":null,"Nama":null,"Area":"null"},
        {"KodeID":"null","Nama":"n","Area":null}]})",
        layout);
    ASSERT_FALSE(reply.error());
    const RowSet &rows = reply.table(0);
    EXPECT_EQ(row(rows, 0), (QStringList { "", "null", "null" }));
    EXPECT_FALSE(rows.hasValue(0, 0)) << "a null identity is a missing member";
    EXPECT_TRUE(rows.hasValue(0, 1));
    EXPECT_EQ(row(rows, 1), (QStringList { "null", "n", "null" }))
        << "the string \"null\" is a value";
}

// readLogin needs data to be a single object. An array, a missing data member, a top-level array
// and an empty body all give an error with Userid unset. A member the reply lacks, such as Bagian,
// stays unset even on success.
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

// grantsLogin needs both Userid and Promid present and non-empty. A JSON null counts as absent for
// these two, but the string "null" is a value.
TEST(LoginReply, OnlyAUserWithABranchIsGrantedAndNullCountsAsMissing)
{
    struct Case
    {
        const char *data;
        bool granted;
    };
    const Case cases[] = {
        { R"({"Userid":"demo","Promid":"C01"})", true },
        { R"({"Userid":"null","Promid":"null"})", true }, // strings, however odd
        { R"({"Userid":null,"Promid":"C01"})", false },
        { R"({"Userid":"","Promid":"C01"})", false },
        { R"({"Promid":"C01"})", false },
        { R"({"Userid":"demo","Promid":null})", false },
        { R"({"Userid":"demo","Promid":""})", false },
        { R"({"Userid":"demo"})", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        const api::LoginReply login = api::readLogin(QByteArray(R"({"data":)") + c.data + "}");
        EXPECT_EQ(api::grantsLogin(login), c.granted);
    }
    const api::LoginReply nulls =
        api::readLogin(QByteArray(R"({"data":{"Userid":null,"Promid":null,"Nama":null}})"));
    EXPECT_FALSE(nulls.fields.Userid);
    EXPECT_FALSE(nulls.fields.Promid);
    // Nama keeps the text "null" for a JSON null, unlike Userid and Promid.
    EXPECT_EQ(nulls.fields.Nama, "null") << "a plain text keeps its text form";
}

// readBranchBalance takes Nama from the last element. Pemilik, found only in the first element,
// still comes through. The totals read as text whether sent as numbers or strings, and a body
// without them is an error.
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

    // readPromoterBalance needs both totals at the top level; a top-level array is a ReplyError.
    EXPECT_EQ(api::readPromoterBalance(QByteArray(R"({"totalV":3,"totalF":0})")).totalV, "3");
    EXPECT_KORVAN_ERROR(api::readPromoterBalance(QByteArray(R"({"totalV":3})")), "ReplyError");
    EXPECT_KORVAN_ERROR(api::readPromoterBalance(QByteArray("[]")), "ReplyError");
}

// P2 lacks Nama and Jml, and its cells must be empty rather than "A" and "9" from P1. A body
// holding only dataPro is an error.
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
    // readStatus reads whichever member name it is given and matches it with case, so "Pesan" does
    // not satisfy "pesan".
    EXPECT_EQ(api::readStatus(QByteArray(R"({"pesan":"OK"})"), "pesan"), "OK");
    EXPECT_KORVAN_ERROR(api::readStatus(QByteArray(R"({"Pesan":"OK"})"), "pesan"), "ReplyError");
    EXPECT_KORVAN_ERROR(api::readStatus(QByteArray("not json"), "Pesan"), "JsonError");
}

TEST(ReplyReader, RowsAreAllReadWhateverTheRecordsLookLike)
{
    // The rows are allocated ahead from a count of the reply's braces, bounded by the reply's
    // size: whether that guess is short (records shorter than their cells) or long (braces inside
    // texts, nested objects), every row must be read.
    const TableLayout wide { "data",
        { "KodeID", "Nama", "Area", "Pemilik", "Phone", "Email", "Lembaga", "Propinsi", "Status",
            "Sub", "Aktif", "Masa", "Kelamin", "TglLahir" } };
    // Joins count copies of one record with commas inside a data array.
    auto repeated = [](const char *record, int count) {
        QByteArray json = "{\"data\":[";
        for (int i = 0; i < count; ++i)
            json += (i ? "," : "") + QByteArray(record);
        return json + "]}";
    };
    struct Case
    {
        const char *name;
        QByteArray json;
        int rows;
    };
    const Case cases[] = {
        { "short records", repeated(R"({"KodeID":"P"})", 5000), 5000 },
        { "empty records", repeated("{}", 5000), 5000 },
        { "braces in a text",
            repeated(R"({"Nama":"{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"})", 3000), 3000 },
        { "nested objects", repeated(R"({"KodeID":"P","x":{"y":{"z":{}}}})", 3000), 3000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Called with the layout span only, so no top-level members are kept.
        const Reply reply = readReply(c.json, { &wide, 1 });
        ASSERT_FALSE(reply.error());
        ASSERT_EQ(reply.table(0).rowCount(), c.rows);
        // Checks the last row is complete. The "empty records" and "braces in a text" bodies have
        // no KodeID, so that cell must read empty.
        EXPECT_EQ(reply.table(0).cell(c.rows - 1, 0), c.json.contains("KodeID") ? "P" : "");
    }
}

// A value of 70000 characters must come through whole. The literals after it must still read as
// their full words.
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

// Unclosed nesting 50000 to 100000 levels deep must end in an error, and closed nesting 300000
// deep must read whole.
TEST(ReplyReader, AnyDepthOfNestingEndsInAJsonErrorOrReadsWhole)
{
    const auto repeat = [](QByteArrayView part, int times) {
        QByteArray text;
        text.reserve(part.size() * times);
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    struct Case
    {
        const char *name;
        QByteArray json;
        const char *errorClass;
    };
    const Case unclosed[] = {
        { "brackets in a skipped member", R"({"x":)" + repeat("[", 100000), "JsonError" },
        { "objects in a skipped member", R"({"x":)" + repeat(R"([{"":)", 50000), "JsonError" },
        { "inside a row", R"({"data":[{"KodeID":"P1"},{"Nama":)" + repeat("[", 100000),
            "JsonError" },
        { "inside a wanted member", R"({"Pesan":)" + repeat(R"([{"":)", 50000), "JsonError" },
        { "at the top", repeat("[", 100000), "ReplyError" }, // not an object: refused at once
    };
    for (const Case &c : unclosed) {
        SCOPED_TRACE(c.name);
        // Every case also asks for Pesan, so nesting inside a wanted member goes through the
        // member-text path.
        const Reply reply = read(c.json.constData(), people, { "Pesan" });
        ASSERT_TRUE(reply.error());
        EXPECT_EQ(reply.error()->className(), c.errorClass);
    }
    // The "inside a row" body read again: P1 and the started second row both stay, giving 2 rows.
    EXPECT_EQ(read(unclosed[2].json.constData()).table(0).rowCount(), 2) << "rows before it stay";

    // Builds 300000 opening brackets and then as many closing ones, a valid nested array. Used as
    // Area and as Pesan, it must come back as its full text.
    const QByteArray deep = repeat("[", 300000) + repeat("]", 300000);
    const Reply closed =
        read(R"({"data":[{"KodeID":"P1","Area":)" + deep + R"(}],"Pesan":)" + deep + "}", people,
            { "Pesan" });
    ASSERT_FALSE(closed.error()) << closed.error()->what();
    EXPECT_EQ(closed.table(0).cell(0, 2), QString::fromLatin1(deep));
    EXPECT_EQ(closed.member("Pesan"), QString::fromLatin1(deep));
}

// readVouchersHeld keeps DataV dates as sent after checking them, so "2016-10-10 14:30:00" is
// stored with its time. A JSON null date gives an empty date and no error. The first date that
// does not convert gives a DateError. That row keeps the date text but not its VoucherID, and
// later rows are not read.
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
        { R"({"DataV":[{"Tanggal":null,"VoucherID":"V1"},{"Tanggal":"2016-01-02","VoucherID":"V3"}]})",
            { "|V1", "2016-01-02|V3" }, false, true, "" },
        // The text "null" is not a JSON null: it is a date that does not convert.
        { R"({"DataV":[{"Tanggal":"2016-01-02","VoucherID":"V1"},{"Tanggal":"null","VoucherID":"V2"}]})",
            { "2016-01-02|V1", "null|" }, false, true, "DateError" },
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
        // Rebuilds the "date|id" strings the cases list, one per paid row.
        for (int r = 0; r < held.paid.rowCount(); ++r)
            paid << held.paid.cell(r, api::held::Tanggal) + "|"
                    + held.paid.cell(r, api::held::VoucherID);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(held.hasFree, c.hasFree);
        EXPECT_EQ(held.hasPaid, c.hasPaid);
        EXPECT_EQ(held.error ? held.error->className() : QString(), c.error);
    }
}

// Only data becomes rows. DtPro and DtVoucher must still be arrays of objects; otherwise a
// ReplyError comes with no rows, even though data holds a valid record.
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
    // Members sent in any order land in columns Tanggal, Dispos, Jumlah, JmlFree and ProID. Ket is
    // not a column.
    const api::ListResult one = api::readVoucherTransactions(QByteArray(
        R"({"data":[{"ProID":"P1","JmlFree":1,"Jumlah":5,"Dispos":"Sekolah","Ket":"x","Tanggal":"2024-03-31"}]})"));
    ASSERT_EQ(one.rows.rowCount(), 1);
    EXPECT_EQ(row(one.rows, 0), (QStringList { "2024-03-31", "Sekolah", "5", "1", "P1" }));
}

TEST(ReplyReader, EveryCodeFindsItsRowByTheTextItShows)
{
    // An escaped lone surrogate is no character: it shows as a replacement character, and a
    // write-back by that text must still reach its row. Found by fuzzing.
    const Reply reply = read(R"({"data":[{"KodeID":"A\ud41d"},{"KodeID":"B\ude00x"},)"
                             R"({"KodeID":"C\ud800"},{"KodeID":"D\u00e9"},{"KodeID":"E"}]})");
    const RowSet &rows = reply.table(0);
    for (int r = 0; r < rows.rowCount(); ++r) {
        SCOPED_TRACE(r);
        if (!rows.hasValue(r, 0))
            continue; // the reading stopped there
        // findRow with a cell's displayed text must give back that cell's own row, whatever the
        // raw escape was.
        EXPECT_EQ(rows.findRow(0, rows.cell(r, 0)), r);
    }
    EXPECT_TRUE(rows.cell(1, 0).startsWith(QString("B") + QChar::ReplacementCharacter));
}
