#pragma once

#include "reports/engine/PageExports.h"

#include <QString>

namespace report {

class PreparedReport;

// The exports that write text, in UTF-8. Like the page exports they return false when stopped,
// leaving no file behind, and throw Error when the file cannot be written.

// The data rows for spreadsheets: one line per detail row, ";" between cells, a cell quoted when
// it holds ";", a quote, a line break or blanks at either end. The first line names the columns
// after the column header. Numbers keep their decimals but no thousands separators.
bool writeCsv(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing);

// The whole report as one HTML table: title, column header, groups, rows and summary, without
// page headers and footers. Every text is HTML-escaped.
bool writeHtml(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing);

// The report as printed, page by page, on a grid of characters 2 mm wide; pages are separated by
// a form feed.
bool writeText(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing);

} // namespace report
