/*
 * Builds tab-separated and CSV text from a TextTable: one header line, then one line per row, each
 * ended by the given line end.
 */
#include "ui/DelimitedText.h"

namespace ui {

namespace {

QString delimitedLines(const TextTable &table, QChar separator, QStringView lineEnd)
{
    QString text;
    auto line = [&](const auto &fieldAt) {
        // The number of headers sets the column count for every line, rows included.
        for (int c = 0; c < table.headers.size(); ++c) {
            if (c > 0)
                text += separator;
            text += delimitedField(fieldAt(c), separator);
        }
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
    bool quote = false;
    for (QChar c : field) {
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    // With separator ';' the field a;"b" becomes "a;""b""".
    return u'"' + quoted + u'"';
}

QString toTabSeparated(const TextTable &table)
{
    return delimitedLines(table, u'\t', u"\n");
}

QByteArray toCsv(const TextTable &table)
{
    // These three bytes are the UTF-8 byte-order mark.
    return "\xEF\xBB\xBF" + delimitedLines(table, u';', u"\r\n").toUtf8();
}

} // namespace ui
