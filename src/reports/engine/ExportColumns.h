#pragma once

#include "reports/engine/PageExports.h"
#include "reports/engine/PreparedReport.h"

#include <QRectF>

#include <vector>

namespace report {

// Lengths this close (in millimetres) count as the same.
inline constexpr double ExportTolerance = 1e-6;
// Texts whose tops are this close (in millimetres) share a line of text.
inline constexpr double ExportRowTolerance = 0.5;
// How often a row-by-row export reports its progress.
inline constexpr int ExportProgressStep = 1000;

// A cell of an exported row: the text of one or more items over a range of columns.
struct Cell
{
    int first;
    int last;
    QString text;
    const Item *item;
};

// The columns of a tabular export are the detail band's texts and fields, left to right. The
// other bands' items fall into the columns they cover.
class Columns
{
public:
    explicit Columns(const PreparedReport &report);

    int count() const { return int(m_boxes.size()); }
    // The detail item a column shows; none when the report has no detail band.
    const Item *item(int column) const
    {
        return column < int(m_items.size()) ? m_items[std::size_t(column)] : nullptr;
    }
    // A column's width on paper, in millimetres.
    double width(int column) const { return m_boxes[std::size_t(column)].width(); }

    // The items of a placed band that fall into columns, left to right, with the columns each
    // covers (lines have none).
    std::vector<Cell> items(const Placement &placement) const;
    // The cells of a placed band, left to right; items covering the same columns share a cell.
    std::vector<Cell> cells(const Placement &placement, int page, bool dataTexts) const;
    // The headings: the column header band's texts, or a field's name where it has none.
    std::vector<QString> headings() const;

private:
    std::pair<int, int> span(double left, double right) const;

    const PreparedReport &m_report;
    std::vector<const Item *> m_items;
    std::vector<QRectF> m_boxes;
};

// Calls `visit(placement, page)` for every placed band in printing order and reports progress
// every ExportProgressStep bands; false when stopped.
template <typename Visit>
bool forEachPlacement(const PreparedReport &report, const KeepGoing &keepGoing, Visit &&visit)
{
    int done = 0;
    int total = 0;
    for (int page = 0; page < report.pageCount(); ++page)
        total += int(report.placements(page).size());
    for (int page = 0; page < report.pageCount(); ++page) {
        for (const Placement &placement : report.placements(page)) {
            visit(placement, page);
            if (++done % ExportProgressStep == 0 && keepGoing && !keepGoing(done, total))
                return false;
        }
    }
    return !keepGoing || keepGoing(total, total);
}

} // namespace report
