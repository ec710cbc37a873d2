/*
 * Converts server date texts in two ways: a regular expression that accepts every documented
 * shape, and a digit-by-digit reader for plain "yyyy-mm-dd". tryWireToDateTime does the
 * conversion, and wireToDateTime and transferDate(QStringView) build on it, throwing DateError
 * when it fails. The one-day transfer shift, ISO formatting and the recognition of no-date texts
 * complete the file.
 */
#include "net/WireDates.h"

#include "net/Errors.h"

#include <QRegularExpression>

std::optional<QDateTime> tryWireToDateTime(QStringView text)
{
    static const QRegularExpression shape(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2}))"
        R"((?:(?: +|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d{1,9})?)?(?:Z|[+-]\d{2}:?\d{2})?)?\s*$)"));
    // Fractions and zones match but are not captured, so they are dropped.
    const auto m = shape.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(
        m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    // Missing seconds read as 0. "1990-07-05T00:00:00.000Z" gives 1990-07-05 at 00:00:00, with no
    // zone shift.
    const QTime time = m.capturedView(4).isEmpty()
        ? QTime(0, 0)
        : QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    // "2023-02-30" fits the shape but gives no date.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QDateTime wireToDateTime(QStringView text)
{
    if (auto converted = tryWireToDateTime(text))
        return *converted;
    throw DateError(QStringLiteral("'%1' bukan tanggal yang sah").arg(text));
}

namespace {

int codeOf(char c)
{
    return static_cast<unsigned char>(c);
}

int codeOf(QChar c)
{
    return c.unicode();
}

template <typename Text> QDate plainDate(const Text &text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    int parts[3] = {};
    int part = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        // Bytes count as unsigned, so a non-ASCII byte such as 0xC3 gives a digit above 9 and is
        // rejected.
        const int digit = codeOf(text[i]) - '0';
        if (digit < 0 || digit > 9)
            return {};
        parts[part] = parts[part] * 10 + digit;
    }
    // Out-of-range parts such as "2024-13-01" give an invalid QDate.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

QDate plainWireDate(QByteArrayView text)
{
    return plainDate(text);
}

QDate plainWireDate(QStringView text)
{
    return plainDate(text);
}

QDate transferDate(QDate serverDate)
{
    return serverDate.addDays(1);
}

QDateTime transferDate(QStringView wireText)
{
    const QDateTime sent = wireToDateTime(wireText);
    // Only the date moves and the time is kept: "2024-02-28 10:30" becomes 2024-02-29 10:30.
    return QDateTime(transferDate(sent.date()), sent.time());
}

QString formatWireDate(QDate date)
{
    // The ISO form is "yyyy-MM-dd" and much quicker than a format pattern.
    return date.toString(Qt::ISODate);
}

bool isNoDate(QStringView text)
{
    return text.isEmpty() || text == QLatin1String(EmptyDateSentinel) || text == u"12/30/1899";
}
