#pragma once

#include "reports/engine/PageExports.h"

namespace report {

// The report's rows as one Excel sheet: a bold header row from the column header band, one
// column per detail item; a detail row per data row, with numbers and dates as typed cells in the
// template's formats; the group and summary lines that carry values as rows of their own. Returns
// false when stopped, leaving no file behind (a file that was there stays); throws Error when the
// file cannot be written.
bool writeXlsx(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing);

} // namespace report
