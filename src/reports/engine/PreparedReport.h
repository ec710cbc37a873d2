#pragma once

#include "reports/engine/LatinAdvances.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/RowSource.h"
#include "reports/engine/TextWrap.h"

#include <QPageLayout>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace report {

// Asked once per variable a template uses, while the report is prepared; a variable left invalid
// prints empty.
using VariableCallback = std::function<void(const QString &name, QVariant &value)>;

// One band printed on a page.
struct Placement
{
    BandKind kind;
    int index; // detail: position in row order; group bands: the group; otherwise -1
    float grown = 0; // millimetres the band grows by for the extra lines of its wrapped fields
};

// Where a text was found: a placement of a page and an item of its band.
struct Hit
{
    int page = 0;
    int placement = 0; // within the page
    int item = 0;
    friend auto operator<=>(const Hit &, const Hit &) = default;
};

// A report laid out in pages: the template, the rows, their totals and the resolved variables,
// and the pages as lists of placed bands. Pages are computed from the band heights, and from the
// lines of the wrapped fields counted with the fonts' width tables, so the page count is known
// before anything is drawn. A page narrower than the template's bands takes the report scaled
// down to its width: lengths inside the report stay the template's millimetres. It never changes
// once made, so the preview and export threads share it.
class PreparedReport
{
public:
    // Throws Error for a column the rows do not have. The report keeps the rows as long as it
    // lives; they must not change meanwhile.
    static std::shared_ptr<const PreparedReport> prepare(ReportTemplate reportTemplate,
        std::shared_ptr<const RowSource> rows, const VariableCallback &variables);
    // The same report on another page layout; totals and variables are kept.
    std::shared_ptr<const PreparedReport> withPageLayout(const QPageLayout &layout) const;

    const ReportTemplate &reportTemplate() const { return m_data->tpl; }
    const QPageLayout &pageLayout() const { return m_layout; }
    int pageCount() const { return int(m_pageStarts.size()); }
    int rowCount() const { return m_data->rows->rowCount(); }
    std::span<const Placement> placements(int page) const;
    // Top of each placement of a page, in the report's millimetres below the top margin.
    std::vector<double> placementTops(int page) const;
    double placementHeight(const Placement &placement) const
    {
        return bandOf(placement).height + placement.grown;
    }
    // The page footer's top, in the report's millimetres below the top margin.
    double footerTop() const;
    // The report's millimetres per millimetre of paper: below 1 when the page is narrower than
    // the template's bands.
    double fitScale() const { return m_fit; }

    // Draws one page with the painter's origin at the page's top left corner, in the resolution
    // of the painter's device. Safe from any thread.
    void paintPage(QPainter &painter, int page) const;

    // The text an item prints in a placement of a page, before it is cut to its width.
    QString itemText(const Item &item, const Placement &placement, int page) const;
    // The lines a wrapped field prints in a placement.
    std::vector<QString> wrappedLines(const Item &item, const Placement &placement) const;
    // The height of a wrapped field's line, in millimetres.
    double wrappedLineHeight(const Item &item) const;
    // A field's value as data exports write it: numbers without thousands separators.
    QString itemDataText(const Item &item, const Placement &placement, int page) const;
    // A value as a spreadsheet cell holds it: a double for a number (a field with a number
    // format, or a text that is one count or sum), a QDateTime for a field with a date format;
    // otherwise the text as printed.
    QVariant itemValue(const Item &item, const Placement &placement, int page) const;
    const Band &bandOf(const Placement &placement) const
    {
        return *m_data->tpl.band(placement.kind);
    }

    // The next item after `after` (from the start without it) whose printed text holds `needle`,
    // ignoring case, wrapping around; page headers and footers are not searched.
    std::optional<Hit> find(const QString &needle, std::optional<Hit> after) const;
    // The item's box on its page, in millimetres from the page's top left corner.
    QRectF itemRect(const Hit &hit) const;
    // The item's box within a band whose left edge is the left margin, in the report's
    // millimetres, before a wrapped field grows.
    QRectF itemBox(const Item &item, double bandTop) const;

    // The room inside the margins, in the report's millimetres.
    double contentWidth() const;
    double contentHeight() const;

    // The Latin-1 advances of each of the template's fonts at a resolution, measured on first
    // use. Safe from any thread.
    const std::vector<LatinAdvances> &latinAdvances(int dpiX, int dpiY) const;

private:
    struct Group
    {
        int first; // position in row order
        int count;
    };
    // The sums the texts print: over all rows and per group, one per summed column.
    struct Sums
    {
        std::vector<double> total;
        std::vector<double> perGroup; // group by group
    };
    // What stays the same when the page layout changes.
    struct Data
    {
        Data(ReportTemplate t, std::shared_ptr<const RowSource> r)
            : tpl(std::move(t))
            , rows(std::move(r))
            , locale(tpl.locale)
        {
        }
        ReportTemplate tpl;
        std::shared_ptr<const RowSource> rows;
        PrintLocale locale;
        std::vector<int> order; // row order when the groups are sorted; empty: as read
        int groupColumn = -1;
        std::vector<int> sumColumns;
        std::vector<Group> groups;
        std::vector<QVariant> variables;
        // Summed on first use: the first page rarely needs them and need not wait for a pass
        // over every row.
        mutable std::once_flag summed;
        mutable Sums sums;
        mutable std::mutex measuring;
        mutable std::map<std::pair<int, int>, std::vector<LatinAdvances>> advances;

        int rowAt(int position) const { return order.empty() ? position : order[position]; }
        const Sums &sum() const;
    };

    PreparedReport(std::shared_ptr<const Data> data, const QPageLayout &layout);
    static void resolveColumns(Data &data);
    static void resolveVariables(Data &data, const VariableCallback &callback);
    static void sortGroups(Data &data);
    static void collectGroups(Data &data);
    void paginate();
    // Wrapped fields are broken into lines at one resolution for every device, so each prints
    // in the lines paging counted.
    TextWrap wrapOf(const Item &item) const;
    // The width a wrapped field breaks its lines at, in pixels of that resolution.
    double wrapWidth(const Item &item) const;
    // The item after `at` in reading order; nullopt past the last one.
    std::optional<Hit> nextPosition(Hit at) const;
    QVariant tokenValue(const Token &token, const Placement &placement, int page) const;
    int rowOf(const Placement &placement) const;

    std::shared_ptr<const Data> m_data;
    QPageLayout m_layout;
    double m_fit = 1;
    std::vector<int> m_pageStarts; // index of each page's first placement
    std::vector<Placement> m_placements;
};

} // namespace report
