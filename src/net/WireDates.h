#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// How the server writes dates and times: "yyyy-MM-dd", optionally followed by "hh:mm" or
// "hh:mm:ss" after a blank. The ISO form with "T" ("1990-07-05T00:00:00.000Z") converts too, its
// date and time taken as written (no time zone shift). Text of any other shape does not convert.
struct WireFormatSettings
{
    static constexpr char DateSeparator = '-';
    static constexpr char TimeSeparator = ':';
    static constexpr auto ShortDateFormat = "yyyy-MM-dd";
    static constexpr auto ShortTimeFormat = "hh:mm";
    static constexpr auto LongTimeFormat = "hh:mm:ss";
};

// Sent when there is no date; read back from a cell, it and "12/30/1899" mean no date too.
inline constexpr auto EmptyDateSentinel = "1899/12/30";

// Converts a server date text; throws DateError when it does not convert.
QDateTime wireToDateTime(QStringView text);
// The same without throwing: nothing when the text does not convert.
std::optional<QDateTime> tryWireToDateTime(QStringView text);
// The date of a plain "yyyy-mm-dd" text, read digit by digit (big lists hold one in every row);
// an invalid QDate for text of any other shape, which wireToDateTime() may still convert.
QDate plainWireDate(QByteArrayView text);
QDate plainWireDate(QStringView text);
// Transfer and voucher dates are shown and staged one day after the date the server sends, the
// same in every screen and report (the server's dates rely on it).
QDate transferDate(QDate serverDate);
// The same for a server date text. Throws DateError.
QDateTime transferDate(QStringView wireText);
// The date as the server and the screens write it: "yyyy-mm-dd".
QString formatWireDate(QDate date);
// The text of a cell or field holds no date: empty, "1899/12/30" or "12/30/1899".
bool isNoDate(QStringView text);
