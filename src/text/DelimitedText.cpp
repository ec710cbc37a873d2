/*
 * Turns a text table into tab-separated or CSV text: each field is first guarded against being
 * read as a spreadsheet formula, then quoted when it holds the separator, a quote or a line break.
 * delimitedLines writes the header line and then one line per row through delimitedLine.
 */
#include "text/DelimitedText.h"

#include <algorithm>
#include <vector>

namespace text {

namespace {

QString delimitedLines(const TextTable &table, QChar separator, QStringView lineEnd)
{
    QString text;
    // One buffer sized to the header count is reused for every line, so each row gives exactly as
    // many fields as there are headers.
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

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// After its sign: a number ("-5", "+1.234,50"), digits in groups joined by single "." or ",".
bool signedNumber(QStringView field)
{
    const QStringView rest = field.mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (isDigit(rest[i]))
            continue;
        const bool joint = rest[i] == u'.' || rest[i] == u',';
        // A joint must sit between digits: "1.234,50" passes, while "1..2", "1." and ".5" fail.
        if (!joint || i == 0 || i + 1 == rest.size() || !isDigit(rest[i + 1]))
            return false;
    }
    return true;
}

// A phone number ("+62 811-234-567", "+62 (21) 555 1234"): digits, blanks, hyphens and
// parentheses after the "+", ending in a digit. Nothing a formula could call or join with.
bool phoneNumber(QStringView field)
{
    // The only caller passes a field longer than one character, so front and back both exist.
    if (field.front() != u'+' || !isDigit(field.back()))
        return false;
    return std::all_of(field.begin() + 1, field.end(), [](QChar c) {
        return isDigit(c) || c == u' ' || c == u'-' || c == u'(' || c == u')';
    });
}

} // namespace

QString formulaSafe(const QString &field)
{
    if (field.isEmpty())
        return field;
    const QChar first = field.front();
    bool risky = first == u'=' || first == u'@' || first == u'\t' || first == u'\r';
    if ((first == u'+' || first == u'-') && field.size() > 1)
        risky = !signedNumber(field) && !phoneNumber(field);
    // Prefixing a quote makes a spreadsheet show the field as text: "=SUM(A1)" becomes
    // "'=SUM(A1)", while "-5", "+62 811-234-567" and a lone "-" stay as they are.
    return risky ? u'\'' + field : field;
}

QString delimitedField(const QString &text, QChar separator)
{
    const QString field = formulaSafe(text);
    const bool quote = std::any_of(field.begin(), field.end(),
        [separator](QChar c) { return c == separator || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!quote)
        return field;
    QString quoted = field;
    // Inner quotes are doubled inside the surrounding ones: a"b becomes "a""b".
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
