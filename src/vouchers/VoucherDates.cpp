/*
 * Turns the server's date texts into the day the lists show, and gives a month's first and last
 * day and its caption.
 */
#include "vouchers/VoucherDates.h"

#include "net/Errors.h"
#include "net/WireDates.h"

QString shownTransferDate(const QString &wireText)
{
    if (wireText.isEmpty())
        return {};
    // Lists are exported and sorted whole: the usual form takes the quick way.
    if (const QDate plain = plainWireDate(wireText); plain.isValid())
        return formatWireDate(transferDate(plain));
    try {
        return formatWireDate(transferDate(wireText).date());
    } catch (const DateError &) {
        return {};
    }
}

MonthPeriod monthOf(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    // For a 29-day month the first day plus 28 days is its 29th, the last.
    return { first, first.addDays(day.daysInMonth() - 1) };
}

QString periodCaption(const MonthPeriod &period)
{
    return formatWireDate(period.first) + QStringLiteral(" s/d ") + formatWireDate(period.last);
}
