/*
 * Builds the JSON member lists the client posts for a promoter edit and for a voucher transfer,
 * turning form values into the texts the server expects. Small helpers map empty or null-looking
 * text to a placeholder, two checkboxes to a gender letter, and a province id and name to one
 * string. The birth date goes out either as formatted wire text or as the empty-date sentinel.
 */
#include "api/Bodies.h"

#include "net/WireDates.h"

namespace api {

QString textOrPlaceholder(const QString &text)
{
    // The match is exact: "NULL" or " null" go through unchanged.
    if (text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("Null"))
        return QStringLiteral("--");
    return text;
}

QString genderCode(bool male, bool female)
{
    // When both boxes are set, male wins and "L" is sent.
    if (male)
        return QStringLiteral("L");
    return female ? QStringLiteral("P") : QString();
}

QString provinceText(const QString &id, const QString &name)
{
    return id + u'_' + name;
}

JsonMembers promoterEditBody(const PromoterEdit &edit, QDate today)
{
    return {
        { "KodeID", edit.kodeId },
        { "Nama", edit.nama },
        { "Pemilik", edit.pemilik },
        { "Phone", edit.phone },
        { "Email", edit.email },
        { "Lembaga", textOrPlaceholder(edit.lembaga) },
        { "Area", textOrPlaceholder(edit.area.trimmed()) },
        { "Propinsi", provinceText(edit.propinsiId, edit.propinsiNama) },
        { "Kelamin", genderCode(edit.male, edit.female) },
        { "TglLahir",
            !edit.birthDate.isValid() || edit.birthDate == today
                ? QString::fromLatin1(EmptyDateSentinel)
                : formatWireDate(edit.birthDate) },
    };
}

JsonMembers voucherTransferBody(const VoucherTransfer &transfer)
{
    // The balances after the transfer are the server's to work out; it reads "0" here.
    return {
        { "KodeID", transfer.kodeId },
        { "Jumlah", QString::number(transfer.paid) },
        { "JmlFree", QString::number(transfer.free) },
        { "SaldoJ", QStringLiteral("0") },
        { "SaldoF", QStringLiteral("0") },
        { "Dispos", transfer.dispos },
        { "Ket", transfer.ket },
        { "UserID", QStringLiteral("user") },
    };
}

} // namespace api
