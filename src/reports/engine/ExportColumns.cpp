/*
 * Derives export columns from the detail band: its items other than lines, sorted left to right,
 * each define one column by their box. Items of any other band are placed on a span of those
 * columns by horizontal overlap, and cells whose spans touch merge, their texts joined with a
 * space. Headings come from the column header band, or else from a detail field's column name.
 */
#include "reports/engine/ExportColumns.h"

#include <algorithm>

namespace report {

namespace {

// stable_sort keeps the template's order among items that share the same x.
std::vector<const Item *> sortedTexts(const Band &band)
{
    std::vector<const Item *> items;
    for (const Item &item : band.items) {
        if (item.kind != Item::Kind::Line)
            items.push_back(&item);
    }
    std::stable_sort(
        items.begin(), items.end(), [](const Item *a, const Item *b) { return a->x < b->x; });
    return items;
}

} // namespace

Columns::Columns(const PreparedReport &report)
    : m_report(report)
{
    if (const Band *detail = report.reportTemplate().band(BandKind::Detail))
        m_items = sortedTexts(*detail);
    for (const Item *item : m_items)
        m_boxes.push_back(report.itemBox(*item, 0));
    // Without detail items one column spans the content width, so count() is at least 1 and span()
    // always returns valid indices.
    if (m_boxes.empty())
        m_boxes.push_back(QRectF(0, 0, report.contentWidth(), 1));
}

std::vector<Cell> Columns::items(const Placement &placement) const
{
    std::vector<Cell> cells;
    for (const Item *item : sortedTexts(m_report.bandOf(placement))) {
        const QRectF box = m_report.itemBox(*item, 0);
        auto [first, last] = span(box.left(), box.right());
        cells.push_back({ first, last, QString(), item });
    }
    return cells;
}

std::vector<Cell> Columns::cells(const Placement &placement, int page, bool dataTexts) const
{
    std::vector<Cell> cells;
    for (Cell &placed : items(placement)) {
        QString text = dataTexts ? m_report.itemDataText(*placed.item, placement, page)
                                 : m_report.itemText(*placed.item, placement, page);
        // A cell starting at or before the previous cell's last column merges into it: cells on
        // columns 0–1 "A" and 1–1 "B" become one cell on 0–1 reading "A B".
        if (!cells.empty() && placed.first <= cells.back().last) {
            Cell &previous = cells.back();
            previous.last = std::max(previous.last, placed.last);
            if (!text.isEmpty())
                previous.text += (previous.text.isEmpty() ? QString() : QStringLiteral(" ")) + text;
            continue;
        }
        placed.text = std::move(text);
        cells.push_back(std::move(placed));
    }
    return cells;
}

std::vector<QString> Columns::headings() const
{
    std::vector<QString> header(static_cast<std::size_t>(count()));
    if (m_report.reportTemplate().band(BandKind::ColumnHeader)) {
        // Each heading lands on the first column of its cell's span.
        for (const Cell &cell : cells({ BandKind::ColumnHeader, -1 }, 0, false))
            header[std::size_t(cell.first)] = cell.text;
    }
    // A column without a heading is named after its field.
    for (int c = 0; c < count(); ++c) {
        const Item *detailItem = item(c);
        if (header[std::size_t(c)].isEmpty() && detailItem
            && detailItem->kind == Item::Kind::Field)
            header[std::size_t(c)] = detailItem->column;
    }
    return header;
}

// first is the first column whose right edge passes `left`, last the furthest later column whose
// left edge lies before `right`, both allowing ExportTolerance. With columns [0,50], [50,100] and
// [100,150], an item from 40 to 120 spans columns 0 to 2.
std::pair<int, int> Columns::span(double left, double right) const
{
    // An item right of every column falls on the last one.
    int first = count() - 1;
    for (int c = 0; c < count(); ++c) {
        if (m_boxes[std::size_t(c)].right() > left + ExportTolerance) {
            first = c;
            break;
        }
    }
    int last = first;
    for (int c = count() - 1; c > first; --c) {
        if (m_boxes[std::size_t(c)].left() < right - ExportTolerance) {
            last = c;
            break;
        }
    }
    return { first, last };
}

} // namespace report
