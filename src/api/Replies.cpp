/*
 * Reads each server reply into what a screen shows. Every reader declares its TableLayout or
 * layouts once as function statics, naming the JSON member that holds the rows, the member names
 * in column order, the shape, and an optional per-cell hook. It then hands the bytes to readReply
 * and moves the finished tables and the reply's error out. Date cells are checked first on the
 * byte fast path; only text that path rejects goes through the full date reader.
 */
#include "api/Replies.h"

#include "net/ReplyReader.h"
#include "net/WireDates.h"

namespace api {

namespace {

using Shape = TableLayout::Shape;

ListResult readList(QByteArray bytes, const TableLayout &layout)
{
    // Reply tables are moved out, not copied, so a large list is not duplicated on its way to the
    // screen.
    Reply reply = readReply(std::move(bytes), { &layout, 1 });
    return { std::move(reply.table(0)), reply.error() };
}

bool isCanonicalDate(QByteArrayView raw)
{
    // A valid result from plainWireDate means the raw bytes already hold the plain form, with no
    // text conversion needed.
    return plainWireDate(raw).isValid();
}

// Most birth dates already arrive as "yyyy-mm-dd" and stay slices; others are rewritten, and one
// that does not convert reads as no date, like an empty one.
void normaliseDate(RowSet &rows, int row, int column, QByteArrayView raw)
{
    if (raw.isEmpty() || isCanonicalDate(raw))
        return;
    const std::optional<QDateTime> date = tryWireToDateTime(QString::fromUtf8(raw));
    // A cell that does not convert is overwritten with an empty text rather than left as the
    // server wrote it.
    rows.setCell(row, column, date ? formatWireDate(date->date()) : QString());
}

// Transfer and voucher dates stay as the server wrote them; screens shift them when they show them.
// Checking the usual "yyyy-mm-dd" costs nothing, so a 100,000-voucher list reads as fast as text.
void checkTransferDate(RowSet &, int, int, QByteArrayView raw)
{
    if (!isCanonicalDate(raw))
        wireToDateTime(QString::fromUtf8(raw)); // throws DateError, which stops the reading
}

QString required(const Reply &reply, QByteArrayView key)
{
    // The reply's own failure is raised first, so unreadable JSON is reported as that, not as a
    // missing key.
    reply.throwIfFailed();
    return reply.requireMember(key);
}

} // namespace

namespace {
// The position of each name is its column index, so the order must match promoter::Column member
// for member.
const char *const PromoterMembers[promoter::Count] = { "KodeID", "Nama", "Area", "Pemilik",
    "Phone", "Email", "Lembaga", "Propinsi", "Status", "Sub", "Aktif", "Masa", "Kelamin",
    "TglLahir" };
}

QStringList promoterMembers()
{
    QStringList names;
    for (const char *name : PromoterMembers)
        names << QLatin1StringView(name);
    return names;
}

ListResult readPromoters(QByteArray reply)
{
    static const TableLayout layout { "data",
        std::vector<QByteArrayView>(std::begin(PromoterMembers), std::end(PromoterMembers)),
        Shape::Array, true,
        [](RowSet &rows, int row, int column, QByteArrayView raw) {
            // Only the birth-date column gets a hook; every other cell is stored exactly as read.
            if (column == promoter::TglLahir)
                normaliseDate(rows, row, column, raw);
        },
        { promoter::KodeID, promoter::TglLahir } };
    return readList(std::move(reply), layout);
}

ListResult readPromoterPicks(QByteArray reply)
{
    static const TableLayout layout { "data", { "KodeID", "Nama", "Area" }, Shape::Array, true,
        nullptr, { promoter::KodeID } };
    return readList(std::move(reply), layout);
}

LoginReply readLogin(QByteArray bytes)
{
    // Local column indices; they must follow the member order of the layout below.
    enum
    {
        Userid,
        Passid,
        Nama,
        Promid,
        Bagian,
        Status
    };
    static const TableLayout layout { "data",
        { "Userid", "Passid", "Nama", "Promid", "Bagian", "Status" }, Shape::Object, true, nullptr,
        { Userid, Promid } };
    const Reply reply = readReply(std::move(bytes), { &layout, 1 });
    LoginReply login { {}, reply.error() };
    const RowSet &rows = reply.table(0);
    // With no data row, every field stays unset and only the error is returned.
    if (rows.rowCount() == 0)
        return login;
    auto field = [&](int column) {
        // A missing or null member becomes nullopt rather than an empty text, so the caller can
        // keep the value it already held.
        return rows.hasValue(0, column) ? std::optional(rows.cell(0, column)) : std::nullopt;
    };
    login.fields = { field(Userid), field(Passid), field(Nama), field(Promid), field(Bagian),
        field(Status) };
    return login;
}

bool grantsLogin(const LoginReply &login)
{
    const auto given = [](const std::optional<QString> &value) {
        return value && !value->isEmpty();
    };
    // Both codes must be present and non-empty, and the reply must carry no error. For example, a
    // reply with "Promid": "" is refused.
    return !login.error && given(login.fields.Userid) && given(login.fields.Promid);
}

QString readStatus(QByteArray bytes, QByteArrayView key)
{
    // No table is read, only the one top-level member, which must be present.
    return required(readReply(std::move(bytes), {}, { &key, 1 }), key);
}

BranchBalance readBranchBalance(QByteArray bytes)
{
    static const TableLayout layout { "data", { "Nama", "Pemilik" } };
    static const QByteArrayView totals[] = { "totalV", "totalF" };
    const Reply reply = readReply(std::move(bytes), { &layout, 1 }, totals);
    BranchBalance balance;
    const RowSet &rows = reply.table(0);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A member that is missing in a later element does not clear a value taken from an earlier
        // one.
        if (rows.hasValue(r, 0))
            balance.nama = rows.cell(r, 0);
        if (rows.hasValue(r, 1))
            balance.pemilik = rows.cell(r, 1);
    }
    balance.totalV = reply.member("totalV");
    balance.totalF = reply.member("totalF");
    balance.error = reply.error();
    // Only a reply that read cleanly gets this error. It names totalF when totalV is present,
    // otherwise totalV, so missing both reports totalV.
    if (!balance.error && !(balance.totalV && balance.totalF))
        balance.error = missingMember(balance.totalV ? "totalF" : "totalV");
    return balance;
}

VoucherTotals readPromoterBalance(QByteArray bytes)
{
    static const QByteArrayView totals[] = { "totalV", "totalF" };
    const Reply reply = readReply(std::move(bytes), {}, totals);
    // totalV is required first, so when both are missing the error names totalV.
    return { required(reply, "totalV"), required(reply, "totalF") };
}

ListResult readRegions(QByteArray reply)
{
    static const TableLayout layout { "data", { "Id", "Nama" } };
    return readList(std::move(reply), layout);
}

TopTen readTopTen(QByteArray bytes)
{
    static const TableLayout layouts[] = {
        { "dataPro", { "KodeID", "Nama", "Jml" } },
        { "dataCab", { "KodeID", "Nama", "Jml" } },
    };
    static constexpr QByteArrayView pesan("Pesan");
    Reply reply = readReply(std::move(bytes), layouts, { &pesan, 1 });
    TopTen top;
    top.pesan = reply.member(pesan);
    top.promoters = std::move(reply.table(0));
    top.branches = std::move(reply.table(1));
    top.error = reply.error();
    // A missing "Pesan" is an error even when both lists were read.
    if (!top.error && !reply.member(pesan))
        top.error = missingMember(pesan);
    return top;
}

ListResult readBranchTopTen(QByteArray reply)
{
    static const TableLayout layout { "dataRes", { "KodeID", "Nama", "Jml", "Ke" } };
    return readList(std::move(reply), layout);
}

HeldVouchers readVouchersHeld(QByteArray bytes)
{
    // One stateless hook is shared by both layouts below.
    static constexpr auto date = [](RowSet &rows, int row, int column, QByteArrayView raw) {
        if (column == held::Tanggal)
            checkTransferDate(rows, row, column, raw);
    };
    static const TableLayout layouts[] = {
        { "DataF", { "Tanggal", "VoucherID" }, Shape::Array, false, date, { held::Tanggal } },
        { "DataV", { "Tanggal", "VoucherID" }, Shape::Array, false, date, { held::Tanggal } },
    };
    Reply reply = readReply(std::move(bytes), layouts);
    // hasTable tells a missing "DataF" or "DataV" apart from one that is present but empty, so the
    // flags are needed beside the rows.
    return { std::move(reply.table(0)), std::move(reply.table(1)), reply.hasTable(0),
        reply.hasTable(1), reply.error() };
}

ListResult readTransfers(QByteArray reply)
{
    static const TableLayout layout { "data",
        { "KodeID", "Tanggal", "CabID", "ProID", "Dispos", "Ket", "Jumlah", "JmlFree", "SaldoJ",
            "SaldoF" },
        Shape::Array, true, nullptr, { transfer::Tanggal } };
    return readList(std::move(reply), layout);
}

ListResult readVoucherTransactions(QByteArray bytes)
{
    // The first two layouts have no columns: their members are checked for shape, but nothing of
    // them is stored.
    static const TableLayout layouts[] = {
        { "DtPro", {}, Shape::Array, false },
        { "DtVoucher", {}, Shape::Array, false },
        { "data", { "Tanggal", "Dispos", "Jumlah", "JmlFree", "ProID" }, Shape::Array, false,
            [](RowSet &rows, int row, int column, QByteArrayView raw) {
                if (column == transaction::Tanggal)
                    checkTransferDate(rows, row, column, raw);
            },
            { transaction::Tanggal } },
    };
    Reply reply = readReply(std::move(bytes), layouts);
    // Table 2 is "data", the third layout; the other two tables are dropped.
    return { std::move(reply.table(2)), reply.error() };
}

ListResult readVoucherRecap(QByteArray reply)
{
    static const TableLayout layout { "data",
        { "Dispos", "ProID", "Ket", "Jumlah", "JmlFree", "SaldoJ", "SaldoF" } };
    return readList(std::move(reply), layout);
}

ListResult readTestResults(QByteArray reply)
{
    static const TableLayout layout { "data",
        { "KodeID", "Nama", "Instansi", "Phone", "Email", "KetHasil", "StaBayar", "VoucherID",
            "TglLahir" },
        Shape::Array, true, nullptr, { result::TglLahir } };
    return readList(std::move(reply), layout);
}

ListResult readTestRecap(QByteArray reply)
{
    static const TableLayout layout { "data", { "CabID", "KodeID", "Nama", "Jml", "JFree" } };
    return readList(std::move(reply), layout);
}

QString readPromoterKey(QByteArray bytes)
{
    static constexpr QByteArrayView data("Data");
    return required(readReply(std::move(bytes), {}, { &data, 1 }), data);
}

} // namespace api
