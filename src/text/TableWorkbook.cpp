/*
 * Writes a TextTable into an XlsxSheet cell by cell, typing each cell by its column's kind and
 * keeping as text any cell that does not parse as that kind. When the progress callback answers
 * false, the function returns before commit, so the sheet's destructor discards the unfinished
 * file.
 */
#include "text/TableWorkbook.h"

#include <QLocale>

#include <optional>

namespace text {

namespace {

// How often the export reports its progress.
constexpr int ProgressStep = 1000;

std::optional<double> readNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    // Tries the user's locale first, and the C locale only when that fails.
    double number = locale.toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

bool writeWorkbook(const TextTable &table, const std::vector<SheetColumn> &columns,
    const QString &path, const RowProgress &keepGoing)
{
    XlsxSheet sheet(path, columns);
    const QLocale locale;
    for (int r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < int(columns.size()); ++c) {
            const QString text = table.cell(r, c);
            // An empty text leaves the cell blank.
            if (text.isEmpty())
                continue;
            if (columns[std::size_t(c)].kind == CellKind::Number) {
                if (const auto number = readNumber(text, locale)) {
                    sheet.addNumber(c, *number);
                    continue;
                }
            } else if (columns[std::size_t(c)].kind == CellKind::Date) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                if (date.isValid()) {
                    sheet.addDate(c, QDateTime(date, QTime(0, 0)), QStringLiteral("yyyy-mm-dd"));
                    continue;
                }
            }
            sheet.addText(c, text);
        }
        sheet.nextRow();
        // With 2500 rows the callback hears 1000 and 2000 here, then 2500 of 2500 below.
        if ((r + 1) % ProgressStep == 0 && keepGoing && !keepGoing(r + 1, table.rowCount))
            return false;
    }
    if (keepGoing && !keepGoing(table.rowCount, table.rowCount))
        return false;
    sheet.commit();
    return true;
}

} // namespace text
