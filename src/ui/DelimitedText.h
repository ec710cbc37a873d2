#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Rows of text as a spreadsheet reads them: tab-separated for the clipboard, CSV for files.
namespace ui {

struct TextTable
{
    QStringList headers;
    int rowCount = 0;
    std::function<QString(int row, int column)> cell; // row and column count from 0
};

// A field as written between `separator`s: quoted, its quotes doubled, when it holds the
// separator, a double quote or a line break; otherwise as it is.
QString delimitedField(const QString &field, QChar separator);

// The header line and the rows, tab-separated, each line ended by "\n": pastes as columns.
QString toTabSeparated(const TextTable &table);

// The header line and the rows as a UTF-8 CSV file: a byte-order mark (so spreadsheets take it as
// UTF-8), ";" between fields, "\r\n" after each line.
QByteArray toCsv(const TextTable &table);

} // namespace ui
