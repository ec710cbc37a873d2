#include "reports/ReportChoice.h"

#include <QLocale>

namespace {

QString englishDate(QDate date, const QString &format)
{
    return QLocale(QLocale::English).toString(date, format);
}

} // namespace

QString promoterCodeText(const ReportChoice &choice)
{
    const QString code = choice.codeBox.trimmed();
    return code.isEmpty() ? QStringLiteral("--") : code;
}

QDate endDate(const ReportChoice &choice)
{
    return choice.periode ? choice.untilDate : choice.startDate;
}

QString promoterCaption(const ReportChoice &choice)
{
    return QStringLiteral("Promotor: ")
        + (choice.onePromoter ? promoterCodeText(choice) : QStringLiteral("All"));
}

std::optional<QVariant> reportVariable(const QString &name, const ReportChoice &choice,
    const QString &pKom, const QString &branch, QDate today)
{
    const QString shortDate = QStringLiteral("dd-MMM-yyyy");
    if (name == QLatin1StringView("FrTempat"))
        return QStringLiteral("Jakarta, ") + englishDate(today, QStringLiteral("dd-MMMM-yyyy"));
    if (name == QLatin1StringView("FrPer")) {
        if (!choice.periode)
            return QStringLiteral("Tanggal : ") + englishDate(choice.startDate, shortDate);
        return QStringLiteral("Periode : %1 s/d %2")
            .arg(
                englishDate(choice.startDate, shortDate), englishDate(choice.untilDate, shortDate));
    }
    if (name == QLatin1StringView("FrKom"))
        return pKom;
    if (name == QLatin1StringView("FrJml"))
        return 0.0;
    if (name == QLatin1StringView("FrCabang"))
        return QStringLiteral("Cabang : ") + branch;
    return std::nullopt;
}
