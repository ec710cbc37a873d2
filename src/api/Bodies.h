#pragma once

#include "net/Http.h"

#include <QDate>
#include <QString>

// The JSON bodies the client posts: every member a string, in the order the server reads them.
namespace api {

// "--" stands in for a text the server must not receive empty: the empty text and a JSON null
// read as text ("null", or "Null" as older records hold it).
QString textOrPlaceholder(const QString &text);

// "L" for male, "P" for female, empty when neither is chosen.
QString genderCode(bool male, bool female);

// A promoter's province as the list holds it: "32_Jawa Barat".
QString provinceText(const QString &id, const QString &name);

// The promoter edit panel as the user left it.
struct PromoterEdit
{
    QString kodeId, nama, pemilik, phone, email, lembaga, area, propinsiId, propinsiNama;
    bool male = false, female = false;
    QDate birthDate; // null: none
};
// No birth date, or one left at `today`, travels as the empty-date sentinel.
JsonMembers promoterEditBody(const PromoterEdit &edit, QDate today);

// One transfer of whole vouchers from the branch to a promoter.
struct VoucherTransfer
{
    QString kodeId;
    qint64 paid = 0, free = 0;
    QString dispos, ket;
};
JsonMembers voucherTransferBody(const VoucherTransfer &transfer);

} // namespace api
