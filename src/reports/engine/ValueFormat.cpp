/*
 * Turns dataset values into printed text by a pattern. parse chooses the kind: an empty pattern
 * prints as is, two choices split by ";" are yes/no, a pattern made only of "#0,." is a number,
 * and anything else is a date pattern for QLocale. The apply overloads send texts, numbers and
 * typed values to that kind, using PrintLocale's two copies of the locale, with and without group
 * separators. typedValue and spreadsheetFormat turn the same kind into a typed value and a
 * spreadsheet format. parseNumber is the one way texts become numbers.
 */
#include "reports/engine/ValueFormat.h"

#include <QDateTime>

#include <charconv>
#include <cmath>

namespace report {

namespace {

// "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" or with a blank for the "T"; a date alone is at midnight.
QDateTime isoDateTime(const QString &text)
{
    // A ten-character date yields an invalid QDateTime if the date itself is not valid, so callers
    // fall back to the text.
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    // "2024-01-31 08:15:00" is read as "2024-01-31T08:15:00", since ISODate wants the "T".
    if (text.size() > 10 && text[10] == u' ') {
        QString withT = text;
        withT[10] = u'T';
        return QDateTime::fromString(withT, Qt::ISODate);
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

PrintLocale::PrintLocale(const QLocale &locale)
    : grouped(locale)
    , plain(locale)
{
    // One copy always groups thousands and the other never does, whatever the template's locale
    // says.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
}

std::optional<ValueFormat> ValueFormat::parse(const QString &pattern)
{
    ValueFormat format;
    if (pattern.isEmpty())
        return format;
    // Holds "#,##0.00" but not "0 kg", which becomes a date pattern below.
    const bool numeric = std::all_of(pattern.begin(), pattern.end(),
        [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; });
    // The yes/no test comes first, so a pattern holding ";" is never a number.
    if (const QStringList choices = pattern.split(u';'); choices.size() == 2) {
        format.m_kind = Kind::YesNo;
        format.m_yes = choices[0];
        format.m_no = choices[1];
        return format;
    }
    if (!numeric) {
        format.m_kind = Kind::Date;
        format.m_pattern = pattern;
        return format;
    }
    const qsizetype point = pattern.indexOf(u'.');
    // More than one point, or a comma after the point, cannot be read as a number pattern.
    if (point >= 0 && pattern.indexOf(u'.', point + 1) >= 0)
        return std::nullopt;
    if (point >= 0 && pattern.indexOf(u',', point) >= 0)
        return std::nullopt;
    format.m_kind = Kind::Number;
    format.m_grouping = pattern.contains(u',');
    // "#,##0.00" has its point at 5 of 8 characters, giving 2 decimals with grouping.
    format.m_decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    return format;
}

QString ValueFormat::apply(double number, const PrintLocale &locale) const
{
    if (m_kind != Kind::Number)
        return plainNumber(number);
    // Rounding may leave a negative zero, which would print as "-0".
    const double scale = std::pow(10.0, m_decimals);
    // With 2 decimals, -0.004 scales to -0.4, rounds to zero, and prints "0.00" rather than
    // "-0.00".
    if (std::round(number * scale) == 0)
        number = 0;
    return (m_grouping ? locale.grouped : locale.plain).toString(number, 'f', m_decimals);
}

QString ValueFormat::apply(const QString &text, const PrintLocale &locale) const
{
    switch (m_kind) {
    case Kind::Plain:
        return text;
    case Kind::Number: {
        const auto number = parseNumber(text);
        // A text that is not a number prints unchanged.
        return number ? apply(*number, locale) : text;
    }
    case Kind::Date: {
        const QDateTime dateTime = isoDateTime(text);
        return dateTime.isValid() ? locale.plain.toString(dateTime, m_pattern) : text;
    }
    case Kind::YesNo: {
        // Yes/no columns hold 0 or 1; "true" and "false" read the same.
        if (text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return m_yes;
        if (text.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
            return m_no;
        const auto number = parseNumber(text);
        // "2" counts as yes; a text that is neither a boolean word nor a number prints unchanged.
        return number ? (*number != 0 ? m_yes : m_no) : text;
    }
    }
    return text;
}

QString ValueFormat::apply(const QVariant &value, const PrintLocale &locale) const
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        // A null value prints as empty, like NULL in the dataset.
        return QString();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every whole-number type goes through double, so it takes the number format's decimals
        // and grouping.
        return apply(value.toDouble(), locale);
    case QMetaType::QDate:
        return m_kind == Kind::Date
            ? locale.plain.toString(QDateTime(value.toDate(), QTime(0, 0)), m_pattern)
            : value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return m_kind == Kind::Date ? locale.plain.toString(value.toDateTime(), m_pattern)
                                    : value.toDateTime().toString(Qt::ISODate);
    case QMetaType::QString:
        // A text (a group's value, a variable) reads like a dataset's text.
        return apply(value.toString(), locale);
    default:
        return value.toString();
    }
}

QString ValueFormat::applyPlain(const QString &text, const PrintLocale &locale) const
{
    if (m_kind != Kind::Number)
        return apply(text, locale);
    const auto number = parseNumber(text);
    // Fixed decimals with "." and no grouping, whatever the locale: "1234.5" with 2 decimals gives
    // "1234.50".
    return number ? QString::number(*number, 'f', m_decimals) : text;
}

QVariant ValueFormat::typedValue(const QString &text) const
{
    if (m_kind == Kind::Number) {
        if (const auto number = parseNumber(text))
            return *number;
    } else if (m_kind == Kind::Date) {
        if (const QDateTime dateTime = isoDateTime(text); dateTime.isValid())
            return dateTime;
    }
    // Other kinds and texts that do not parse give an invalid QVariant.
    return {};
}

QString ValueFormat::spreadsheetFormat() const
{
    if (m_kind == Kind::Number) {
        // Grouping with 2 decimals gives "#,##0.00".
        QString format = m_grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (m_decimals > 0)
            format += u'.' + QString(m_decimals, u'0');
        return format;
    }
    if (m_kind != Kind::Date)
        return {};
    // QLocale's letters become the spreadsheet's: months and minutes are both "m" there and told
    // apart by their place; "AP" is "AM/PM"; quoted text stays quoted.
    QString format;
    bool quoted = false;
    for (qsizetype i = 0; i < m_pattern.size(); ++i) {
        const QChar c = m_pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            format += u'"';
        } else if (quoted) {
            if (c != u'"') // a quote cannot stand inside a quoted text there
                format += c;
        } else if ((c == u'A' || c == u'a') && i + 1 < m_pattern.size()
            && (m_pattern[i + 1] == u'P' || m_pattern[i + 1] == u'p')) {
            format += QStringLiteral("AM/PM");
            ++i;
        } else if (c == u'z') {
            format += u'0'; // milliseconds: the spreadsheet's "ss.000" after a point
        } else {
            // Other letters are lowered, so "dd.MM.yyyy HH:mm" becomes "dd.mm.yyyy hh:mm".
            format += c.toLower();
        }
    }
    return format;
}

std::optional<double> parseNumber(QStringView text)
{
    // Sums read every row, so the usual short plain digits take a path without allocations.
    char digits[32];
    // Only texts of 1 to 31 characters fit the buffer; the others skip straight to the general
    // path.
    if (text.size() > 0 && text.size() < qsizetype(sizeof digits)) {
        bool plain = true;
        for (qsizetype i = 0; i < text.size() && plain; ++i) {
            const char16_t c = text[i].unicode();
            plain = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'e' || c == u'E'
                || c == u'+';
            // Copying while checking is harmless: a non-plain character ends the loop and the
            // buffer is then ignored.
            digits[i] = char(c);
        }
        if (plain) {
            double value = 0;
            const auto [end, error] = std::from_chars(digits, digits + text.size(), value);
            // from_chars must consume the whole text, so "1.5x" is refused rather than read as
            // 1.5.
            if (error == std::errc() && end == digits + text.size())
                return value;
            // Once the characters were all plain, a failed parse is final and the general path is
            // not tried.
            return std::nullopt;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString plainNumber(double number)
{
    // Whole values print without a point: 3.0 gives "3". The 1e15 bound keeps the cast within
    // qint64, and infinities and NaN fail the test and take the shortest form.
    if (number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace report
