#include "vouchers/VoucherDates.h"

#include "net/Errors.h"
#include "net/WireDates.h"

QString shownTransferDate(const QString &wireText)
{
    if (wireText.isEmpty())
        return {};
    try {
        return formatWireDate(transferDate(wireText).date());
    } catch (const DateError &) {
        return {};
    }
}

MonthPeriod monthOf(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    return { first, first.addDays(day.daysInMonth() - 1) };
}

QString periodCaption(const MonthPeriod &period)
{
    return formatWireDate(period.first) + QStringLiteral(" s/d ") + formatWireDate(period.last);
}
