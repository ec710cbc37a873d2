#include "reports/engine/XlsxExport.h"

#include "net/Errors.h"
#include "reports/engine/ExportColumns.h"
#include "reports/engine/ReportError.h"
#include "text/XlsxSheet.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>

namespace report {

namespace {

// A spreadsheet's default font is about this size; columns widen with it from the report's.
constexpr double SheetFontPoints = 11.0;

bool holdsValue(const Item &item)
{
    return item.kind == Item::Kind::Field
        || std::any_of(item.tokens.begin(), item.tokens.end(),
            [](const Token &token) { return token.kind != Token::Kind::Literal; });
}

class SheetWriter
{
public:
    SheetWriter(const PreparedReport &report, const QString &path)
        : m_report(report)
        , m_columns(report)
        , m_sheet(path, sheetColumns())
    {
    }

    void add(const Placement &placement, int page)
    {
        switch (placement.kind) {
        case BandKind::Detail:
            addRow(m_columns.items(placement), placement, page);
            break;
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
        case BandKind::Summary:
            addLines(placement, page);
            break;
        default:
            break; // titles, page bands and repeated column headers are the paper's
        }
    }

    void commit() { m_sheet.commit(); }

private:
    std::vector<text::SheetColumn> sheetColumns() const
    {
        const double fontScale = SheetFontPoints
            / std::max(1.0, m_report.reportTemplate().fonts[0].pointSizeF());
        const std::vector<QString> headings = m_columns.headings();
        std::vector<text::SheetColumn> columns;
        for (int c = 0; c < m_columns.count(); ++c) {
            const double pixels = m_columns.width(c) / 25.4 * 96.0 * fontScale;
            columns.push_back({ headings[std::size_t(c)], int(std::lround(pixels)) });
        }
        return columns;
    }

    // The lines of a band that carry values, top to bottom, each a row of its own: labels and
    // signature lines belong to paper.
    void addLines(const Placement &placement, int page)
    {
        std::vector<Cell> cells = m_columns.items(placement);
        std::stable_sort(cells.begin(), cells.end(),
            [](const Cell &a, const Cell &b) { return a.item->y < b.item->y; });
        for (auto begin = cells.begin(); begin != cells.end();) {
            const double top = begin->item->y;
            const auto end = std::find_if(begin, cells.end(),
                [top](const Cell &cell) { return cell.item->y - top >= ExportRowTolerance; });
            std::vector<Cell> line(begin, end);
            if (std::any_of(line.begin(), line.end(),
                    [](const Cell &cell) { return holdsValue(*cell.item); })) {
                // Texts sharing a column keep their order on paper.
                std::stable_sort(line.begin(), line.end(),
                    [](const Cell &a, const Cell &b) { return a.item->x < b.item->x; });
                addRow(line, placement, page);
            }
            begin = end;
        }
    }

    // One row: each item in its column; items meeting in one column share it as text.
    void addRow(const std::vector<Cell> &cells, const Placement &placement, int page)
    {
        std::map<int, std::vector<const Item *>> columns;
        for (const Cell &cell : cells)
            columns[sheetColumn(cell)].push_back(cell.item);
        for (const auto &[column, items] : columns) {
            if (items.size() == 1)
                addValue(column, *items.front(), placement, page);
            else
                addSharedText(column, items, placement, page);
        }
        m_sheet.nextRow();
    }

    // A right-aligned text (an amount, a total) belongs to the column its right edge is in,
    // any other to the column it starts in.
    static int sheetColumn(const Cell &cell)
    {
        return (cell.item->align & Qt::AlignRight) ? cell.last : cell.first;
    }

    bool bold(const Item &item) const
    {
        return m_report.reportTemplate().fonts[std::size_t(item.font)].bold();
    }

    void addValue(int column, const Item &item, const Placement &placement, int page)
    {
        const QVariant value = m_report.itemValue(item, placement, page);
        const QString format = item.format.spreadsheetFormat();
        if (value.typeId() == QMetaType::Double) {
            m_sheet.addNumber(column, value.toDouble(), format, bold(item));
        } else if (value.typeId() == QMetaType::QDateTime) {
            m_sheet.addDate(column, value.toDateTime(), format, bold(item));
        } else {
            const QString text = value.toString();
            if (!text.isEmpty())
                m_sheet.addText(column, text, bold(item));
        }
    }

    void addSharedText(int column, const std::vector<const Item *> &items,
        const Placement &placement, int page)
    {
        QStringList texts;
        bool anyBold = false;
        for (const Item *item : items) {
            const QString text = m_report.itemText(*item, placement, page);
            if (!text.isEmpty())
                texts << text;
            anyBold = anyBold || bold(*item);
        }
        if (!texts.isEmpty())
            m_sheet.addText(column, texts.join(u' '), anyBold);
    }

    const PreparedReport &m_report;
    const Columns m_columns;
    text::XlsxSheet m_sheet;
};

} // namespace

bool writeXlsx(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing)
{
    // The sheet says what failed as a file error; the report's exports all say it as theirs.
    try {
        SheetWriter writer(report, path);
        const bool finished = forEachPlacement(
            report, keepGoing, [&](const Placement &p, int page) { writer.add(p, page); });
        if (!finished)
            return false;
        writer.commit();
        return true;
    } catch (const FileError &e) {
        throw Error(e.message());
    }
}

} // namespace report
