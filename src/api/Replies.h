#pragma once

#include "net/Errors.h"
#include "net/RowSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// One reader per server reply: pure functions from the reply's bytes to what the screens show.
// List readers keep the rows read before a failure and hand back the error beside them, so the
// screen can keep the rows and write its diagnostic line. Readers that return a plain value throw.
namespace api {

struct ListResult
{
    RowSet rows;
    std::optional<KorvanError> error;
};

// Branch promoters: all fourteen members (main window) or the first three (picker).
namespace promoter {
enum Column
{
    KodeID,
    Nama,
    Area,
    Pemilik,
    Phone,
    Email,
    Lembaga,
    Propinsi,
    Status,
    Sub,
    Aktif,
    Masa,
    Kelamin,
    TglLahir,
    Count
};
}
// TglLahir, when not empty, is stored as "yyyy-mm-dd"; null, or a date that does not convert, is
// stored as no date (empty) and the reading goes on. A null KodeID is a missing code.
ListResult readPromoters(QByteArray reply);
// The members above by name, in column order.
QStringList promoterMembers();
ListResult readPromoterPicks(QByteArray reply);

// Login: the members of the "data" object. A member that is missing stays unset, so the session
// value it feeds keeps what it held; a null "Userid" or "Promid" counts as missing.
struct LoginFields
{
    std::optional<QString> Userid, Passid, Nama, Promid, Bagian, Status;
};
struct LoginReply
{
    LoginFields fields;
    std::optional<KorvanError> error; // not JSON, no "data", or "data" not one object
};
LoginReply readLogin(QByteArray reply);
// A login is granted when the reply names the user and the user's branch. Every later request is
// scoped by the branch, so a reply without one is refused rather than leaving the branch of an
// earlier login in place.
bool grantsLogin(const LoginReply &login);

// The status member of a reply ("Pesan", or "pesan" for the promoter edit).
QString readStatus(QByteArray reply, QByteArrayView key);

// Branch balance: branch name and owner (the last element of "data" wins) and both totals.
struct BranchBalance
{
    std::optional<QString> nama, pemilik, totalV, totalF;
    std::optional<KorvanError> error;
};
BranchBalance readBranchBalance(QByteArray reply);

// Promoter balance: "totalV" and "totalF".
struct VoucherTotals
{
    QString totalV, totalF;
};
VoucherTotals readPromoterBalance(QByteArray reply);

// Provinces and cities.
namespace region {
enum Column
{
    Id,
    Nama,
    Count
};
}
ListResult readRegions(QByteArray reply);

// Top ten: "Pesan" ("NO": nothing to show), the best promoters and the best branches; a reply
// without either list is an error.
namespace topten {
enum Column
{
    KodeID,
    Nama,
    Jml,
    Ke,
    Count
};
}
struct TopTen
{
    std::optional<QString> pesan;
    RowSet promoters { topten::Ke };
    RowSet branches { topten::Ke };
    std::optional<KorvanError> error;
};
TopTen readTopTen(QByteArray reply);
ListResult readBranchTopTen(QByteArray reply); // "dataRes", with "Ke"

// Vouchers still held by the branch or a promoter; either list may be missing. "Tanggal" is kept as
// the server wrote it (the screens show it a day later, see transferDate()); a null date is none,
// any other date that does not convert stops the reading.
namespace held {
enum Column
{
    Tanggal,
    VoucherID,
    Count
};
}
struct HeldVouchers
{
    RowSet free { held::Count };
    RowSet paid { held::Count };
    bool hasFree = false, hasPaid = false; // the reply held "DataF", "DataV"
    std::optional<KorvanError> error;
};
HeldVouchers readVouchersHeld(QByteArray reply);

// Voucher transfers of a promoter or of the branch, as the server sent them; a null "Tanggal"
// is no date.
namespace transfer {
enum Column
{
    KodeID,
    Tanggal,
    CabID,
    ProID,
    Dispos,
    Ket,
    Jumlah,
    JmlFree,
    SaldoJ,
    SaldoF,
    Count
};
}
ListResult readTransfers(QByteArray reply);

// A promoter's transfers as the transaction list shows them. "DtPro" and "DtVoucher", when present,
// must be arrays of objects (nothing of them is kept); "data" may be missing. "Tanggal" is read as
// in readVouchersHeld().
namespace transaction {
enum Column
{
    Tanggal,
    Dispos,
    Jumlah,
    JmlFree,
    ProID,
    Count
};
}
ListResult readVoucherTransactions(QByteArray reply);

// Voucher recap of the branch.
namespace recap {
enum Column
{
    Dispos,
    ProID,
    Ket,
    Jumlah,
    JmlFree,
    SaldoJ,
    SaldoF,
    Count
};
}
ListResult readVoucherRecap(QByteArray reply);

// Test results of one promoter or of the branch; a null "TglLahir" is no birth date.
namespace result {
enum Column
{
    KodeID,
    Nama,
    Instansi,
    Phone,
    Email,
    KetHasil,
    StaBayar,
    VoucherID,
    TglLahir,
    Count
};
}
ListResult readTestResults(QByteArray reply);

// Test recap per promoter; "Jml" and "JFree" may be null, which reads as the text "null".
namespace testrecap {
enum Column
{
    CabID,
    KodeID,
    Nama,
    Jml,
    JFree,
    Count
};
}
ListResult readTestRecap(QByteArray reply);

// A promoter's key: member "Data".
QString readPromoterKey(QByteArray reply);

} // namespace api
