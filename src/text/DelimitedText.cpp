#include "text/DelimitedText.h"

#include <algorithm>
#include <vector>

namespace text {

namespace {

QString delimitedLines(const TextTable &table, QChar separator, QStringView lineEnd)
{
    QString text;
    std::vector<QString> fields(std::size_t(table.headers.size()));
    auto line = [&](const auto &fieldAt) {
        for (std::size_t c = 0; c < fields.size(); ++c)
            fields[c] = fieldAt(int(c));
        text += delimitedLine(fields, separator);
        text += lineEnd;
    };
    line([&](int c) { return table.headers[c]; });
    for (int r = 0; r < table.rowCount; ++r)
        line([&](int c) { return table.cell(r, c); });
    return text;
}

} // namespace

QString delimitedField(const QString &field, QChar separator)
{
    const bool quote = std::any_of(field.begin(), field.end(),
        [separator](QChar c) { return c == separator || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString delimitedLine(std::span<const QString> fields, QChar separator)
{
    QString line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += delimitedField(fields[i], separator);
    }
    return line;
}

QString toTabSeparated(const TextTable &table)
{
    return delimitedLines(table, u'\t', u"\n");
}

QByteArray toCsv(const TextTable &table)
{
    return (QChar(CsvByteOrderMark) + delimitedLines(table, CsvSeparator, CsvLineEnd)).toUtf8();
}

} // namespace text
