#pragma once

#include "text/DelimitedText.h"
#include "text/XlsxSheet.h"

#include <functional>

namespace text {

// Told how many rows of how many are written; answering false stops the export.
using RowProgress = std::function<bool(int done, int total)>;

// Writes a table as an .xlsx workbook: the header row, then the rows, each cell typed by its
// column's kind. A Number cell holds the text read as a number in the computer's locale ("1.286"
// in Indonesian) or plainly ("1286", "-2.5"); a Date cell an ISO date ("2024-05-01"); a text
// that does not read as its kind stays a text cell, so nothing is lost. False when stopped, with
// nothing left behind; throws FileError when the file cannot be written.
bool writeWorkbook(const TextTable &table, const std::vector<SheetColumn> &columns,
    const QString &path, const RowProgress &keepGoing);

} // namespace text
