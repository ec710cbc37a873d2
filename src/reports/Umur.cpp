#include "reports/Umur.h"

#include <utility>

std::optional<Umur> umur(QDate ThnLama, QDate ThnBaru)
{
    if (!ThnLama.isValid() || !ThnBaru.isValid() || ThnLama > ThnBaru)
        return std::nullopt;
    int years = ThnBaru.year() - ThnLama.year();
    if (std::pair(ThnBaru.month(), ThnBaru.day()) < std::pair(ThnLama.month(), ThnLama.day()))
        --years;
    // addYears() takes 29 February to 28 February in a year without it.
    const qint64 days = ThnLama.addYears(years).daysTo(ThnBaru);
    // A month is 30.4375 days, that is 487/16.
    return Umur { years, int(days * 16 / 487) };
}

QString umurText(const Umur &age)
{
    return QStringLiteral("%1 Th-%2Bl").arg(age.iThn).arg(age.iBln);
}
