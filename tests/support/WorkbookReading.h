#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A cell of an .xlsx sheet as a spreadsheet reads it back.
struct SheetCell
{
    QString ref; // "B2"
    QString type; // "n" number (a date is one too), "s" shared string, "inlineStr", "str"
    QString value; // the number as written, or the string's text
    QString format; // the number format's code ("#,##0", "dd-mm-yyyy"), empty for General
    bool bold = false;
    friend bool operator==(const SheetCell &, const SheetCell &) = default;
};

// The first sheet of a workbook, read with unzip: its cells row by row, the rows kept in pane
// order and frozen rows counted, the column widths in the file's units.
struct SheetContents
{
    QString error; // empty when read
    std::vector<std::vector<SheetCell>> rows;
    int frozenRows = 0;
    std::vector<double> columnWidths;

    // The texts of a row as a spreadsheet shows them unformatted, "" for a missing cell; up to
    // `columns` cells.
    QStringList values(int row, int columns) const;
    const SheetCell *cell(int row, int column) const;
    // A cell as "type value format" ("n 45413 dd-mmm-yyyy", "inlineStr 007 "), "none" for a
    // missing one: a table of expected cells compares in one line each.
    QString typed(int row, int column) const;
};

SheetContents readSheet(const QString &xlsxPath);
