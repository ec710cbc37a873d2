#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// Rows of text as a spreadsheet reads them: tab-separated for the clipboard, CSV for files. The
// grids and the report exports both write through here, so a file reads the same from either.
namespace text {

struct TextTable
{
    QStringList headers;
    int rowCount = 0;
    std::function<QString(int row, int column)> cell; // row and column count from 0
};

// A spreadsheet runs a cell that starts with "=", "@", "+" or "-" (and, in some, a tab or a
// carriage return) as a formula. Such a text gets a leading apostrophe, which spreadsheets take as
// "this is text"; a plain number ("-5", "+1.234,50") or a phone number ("+62 811-234-567") stays
// exact, and so do a lone "+" or "-".
QString formulaSafe(const QString &field);

// A field as written between `separator`s: made formula-safe, then quoted, its quotes doubled,
// when it holds the separator, a double quote or a line break; otherwise as it is (blanks are part
// of a field).
QString delimitedField(const QString &field, QChar separator);
// The fields of one line joined by `separator`, without a line end.
QString delimitedLine(std::span<const QString> fields, QChar separator);

// The header line and the rows, tab-separated, each line ended by "\n": pastes as columns.
QString toTabSeparated(const TextTable &table);

// The byte-order mark that opens every CSV file, so spreadsheets take it as UTF-8.
inline constexpr char16_t CsvByteOrderMark = u'\uFEFF';
// ";" between the fields of a CSV line, "\r\n" after it.
inline constexpr QChar CsvSeparator = u';';
inline constexpr QStringView CsvLineEnd = u"\r\n";

// The header line and the rows as a UTF-8 CSV file, byte-order mark first.
QByteArray toCsv(const TextTable &table);

} // namespace text
