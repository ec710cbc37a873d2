#include "net/WireDates.h"

#include "net/Errors.h"

#include <QRegularExpression>

std::optional<QDateTime> tryWireToDateTime(QStringView text)
{
    static const QRegularExpression shape(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2}))"
        R"((?:(?: +|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d{1,9})?)?(?:Z|[+-]\d{2}:?\d{2})?)?\s*$)"));
    const auto m = shape.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(
        m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    const QTime time = m.capturedView(4).isEmpty()
        ? QTime(0, 0)
        : QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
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

QDateTime transferDate(QStringView wireText)
{
    return wireToDateTime(wireText).addDays(1);
}

QString formatWireDate(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool isNoDate(QStringView text)
{
    return text.isEmpty() || text == QLatin1String(EmptyDateSentinel) || text == u"12/30/1899";
}
