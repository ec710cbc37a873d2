#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// What the user chose in a report window, and what follows from it for the request and for the
// report variables.
struct ReportChoice
{
    bool periode = false; // "Periode" (a range of days) rather than "Date" (one day)
    QDate startDate; // EdTgl1
    QDate untilDate; // EdTgl2, read only with "Periode"
    bool onePromoter = false; // the toggle shows "Promotor" rather than "All"
    QString codeBox; // EdCabID as typed
};

// The promoter code as requests carry it: the code box trimmed, or "--" when that is empty.
QString promoterCodeText(const ReportChoice &choice);
// The last day printed: the start date, or with "Periode" the until date as it stands (a range
// that ends before it starts is sent as chosen).
QDate endDate(const ReportChoice &choice);
// "Promotor: All", or "Promotor: " + the promoter code text with the toggle on (pKom).
QString promoterCaption(const ReportChoice &choice);

// The name an export of the report suggests: its title and the days chosen, with ISO dates so the
// name is valid on every system and sorts ("Report Voucher Korvan 2024-05-01 sd 2024-05-31").
QString exportFileName(const QString &title, const ReportChoice &choice);

// The report variables a template may ask for; nothing for any other name, matched exactly.
//   FrTempat  "Jakarta, 01-May-2024" (today)
//   FrPer     "Tanggal : 01-May-2024" or "Periode : 01-May-2024 s/d 31-May-2024"
//   FrKom     `pKom`, the caption the print composed
//   FrJml     the number 0
//   FrCabang  "Cabang : C01", the logged-in branch, for the reports' title bands
// Month names are those of `locale`, the computer's regional settings: "Mei" in Indonesian.
std::optional<QVariant> reportVariable(const QString &name, const ReportChoice &choice,
    const QString &pKom, const QString &branch, QDate today, const QLocale &locale);
