/*
 * Derives the texts and dates a report needs from the user's ReportChoice: the promoter code and
 * caption, the last day, the export name, and the values of named template variables. Each
 * function depends only on its arguments; reportVariable takes today and the locale as parameters,
 * so its date texts rest on nothing global.
 */
#include "reports/ReportChoice.h"

QString promoterCodeText(const ReportChoice &choice)
{
    const QString code = choice.codeBox.trimmed();
    // A code box of "  P12 " gives "P12"; one of only spaces gives "--".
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

QString exportFileName(const QString &title, const ReportChoice &choice)
{
    const QString start = choice.startDate.toString(Qt::ISODate);
    // With one day, the name is the title, a space and the start date; with a range, " sd " and
    // the until date follow.
    if (!choice.periode)
        return title + u' ' + start;
    return QStringLiteral("%1 %2 sd %3").arg(title, start, choice.untilDate.toString(Qt::ISODate));
}

std::optional<QVariant> reportVariable(const QString &name, const ReportChoice &choice,
    const QString &pKom, const QString &branch, QDate today, const QLocale &locale)
{
    // Short month names here; FrTempat uses the full month name (MMMM).
    const QString shortDate = QStringLiteral("dd-MMM-yyyy");
    if (name == QLatin1StringView("FrTempat"))
        return QStringLiteral("Jakarta, ") + locale.toString(today, QStringLiteral("dd-MMMM-yyyy"));
    if (name == QLatin1StringView("FrPer")) {
        if (!choice.periode)
            return QStringLiteral("Tanggal : ") + locale.toString(choice.startDate, shortDate);
        return QStringLiteral("Periode : %1 s/d %2")
            .arg(locale.toString(choice.startDate, shortDate),
                locale.toString(choice.untilDate, shortDate));
    }
    if (name == QLatin1StringView("FrKom"))
        return pKom;
    if (name == QLatin1StringView("FrJml"))
        return 0.0;
    if (name == QLatin1StringView("FrCabang"))
        return QStringLiteral("Cabang : ") + branch;
    // Returning nothing lets the caller tell a name this function does not serve from one whose
    // value is empty.
    return std::nullopt;
}
