#pragma once

#include "reports/engine/PageExports.h"

namespace report {

enum class ExportFormat
{
    Pdf,
    Png,
    Csv,
    Html,
    Text,
    Xlsx,
};

// Resolution of PNG page images.
inline constexpr int PngDpi = 150;

// Writes the report in one of the export formats; false when stopped, with nothing left behind.
bool exportReport(const PreparedReport &report, ExportFormat format, const QString &path,
    const KeepGoing &keepGoing);

} // namespace report
