/*
 * Sends a prepared report to the writer for the chosen format, passing along the stop check each
 * writer polls.
 */
#include "reports/engine/Export.h"

#include "reports/engine/TextExports.h"
#include "reports/engine/XlsxExport.h"

namespace report {

bool exportReport(const PreparedReport &report, ExportFormat format, const QString &path,
    const KeepGoing &keepGoing)
{
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(report, path, keepGoing);
    case ExportFormat::Png:
        // Only PNG takes a resolution, the fixed PngDpi.
        return writePngPages(report, path, PngDpi, keepGoing);
    case ExportFormat::Csv:
        return writeCsv(report, path, keepGoing);
    case ExportFormat::Html:
        return writeHtml(report, path, keepGoing);
    case ExportFormat::Text:
        return writeText(report, path, keepGoing);
    case ExportFormat::Xlsx:
        return writeXlsx(report, path, keepGoing);
    }
    // Reached only for a value outside the enumerators; it reports the export as not written.
    return false;
}

} // namespace report
