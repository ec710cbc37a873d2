#include "reports/engine/PreparedReport.h"

#include "reports/engine/ReportError.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Band heights are sums of millimetre fractions: a band that fits exactly must not spill over.
constexpr double Tolerance = 1e-6;

template <typename F> void forEachToken(ReportTemplate &tpl, F &&visit)
{
    for (auto &band : tpl.bands) {
        if (!band)
            continue;
        for (Item &item : band->items) {
            for (Token &token : item.tokens)
                visit(token);
        }
    }
}

} // namespace

std::shared_ptr<const PreparedReport> PreparedReport::prepare(ReportTemplate reportTemplate,
    std::shared_ptr<const RowSource> rows, const VariableCallback &variables)
{
    auto data = std::make_shared<Data>(std::move(reportTemplate), std::move(rows));
    resolveColumns(*data);
    resolveVariables(*data, variables);
    collectGroups(*data);
    const QPageLayout layout = data->tpl.page;
    return std::shared_ptr<const PreparedReport>(new PreparedReport(std::move(data), layout));
}

std::shared_ptr<const PreparedReport> PreparedReport::withPageLayout(
    const QPageLayout &layout) const
{
    return std::shared_ptr<const PreparedReport>(new PreparedReport(m_data, layout));
}

PreparedReport::PreparedReport(std::shared_ptr<const Data> data, const QPageLayout &layout)
    : m_data(std::move(data))
    , m_layout(layout)
{
    m_layout.setUnits(QPageLayout::Millimeter);
    paginate();
}

void PreparedReport::resolveColumns(Data &data)
{
    const QStringList names = data.rows->columnNames();
    auto column = [&](const QString &name, int line) {
        const int index = int(names.indexOf(name));
        if (index < 0)
            throw templateError(data.tpl.source, line,
                QStringLiteral("kolom %1 tidak ada di dataset %2").arg(name, data.tpl.dataset));
        return index;
    };
    ReportTemplate &tpl = data.tpl;
    for (auto &band : tpl.bands) {
        if (!band)
            continue;
        for (Item &item : band->items) {
            if (item.kind == Item::Kind::Field)
                item.columnIndex = column(item.column, item.line);
            for (Token &token : item.tokens) {
                if (token.kind != Token::Kind::Sum && token.kind != Token::Kind::GroupSum)
                    continue;
                const int index = column(token.text, item.line);
                auto known = std::find(data.sumColumns.begin(), data.sumColumns.end(), index);
                token.slot = int(known - data.sumColumns.begin());
                if (known == data.sumColumns.end())
                    data.sumColumns.push_back(index);
            }
        }
    }
    if (!tpl.groupColumn.isEmpty()) {
        const Band *group = tpl.band(BandKind::GroupHeader);
        if (!group)
            group = tpl.band(BandKind::GroupFooter);
        data.groupColumn = column(tpl.groupColumn, group->line);
    }
}

void PreparedReport::resolveVariables(Data &data, const VariableCallback &callback)
{
    // Looked up by hash: a template may use many thousands of variables.
    QStringList names;
    QHash<QString, int> slotOf;
    forEachToken(data.tpl, [&](Token &token) {
        if (token.kind != Token::Kind::Variable)
            return;
        auto known = slotOf.constFind(token.text);
        if (known == slotOf.cend()) {
            known = slotOf.insert(token.text, int(names.size()));
            names << token.text;
        }
        token.slot = *known;
    });
    for (const QString &name : names) {
        QVariant value;
        if (callback)
            callback(name, value);
        data.variables.push_back(value);
    }
}

// Rows are put in the order of their group's value: each distinct value is ranked once, then
// the rows are placed by rank, keeping their order within a group, and each value is a group.
// This is linear in the rows, where sorting the rows by their texts would not be.
void PreparedReport::sortGroups(Data &data)
{
    const RowSource &rows = *data.rows;
    const std::size_t rowCount = std::size_t(rows.rowCount());
    QHash<QStringView, std::size_t> ids;
    std::vector<QStringView> values;
    std::vector<std::size_t> idOfRow(rowCount);
    // Reports group on few values, and neighbouring rows often share theirs: the last value and
    // the first few are tried before the hash, which costs more than comparing a few texts.
    constexpr std::size_t Scanned = 8;
    std::size_t last = 0;
    auto idOf = [&](QStringView value) {
        if (!values.empty() && values[last] == value)
            return last;
        const auto scanned = values.begin() + std::ptrdiff_t(std::min(values.size(), Scanned));
        if (const auto found = std::find(values.begin(), scanned, value); found != scanned)
            return std::size_t(found - values.begin());
        auto id = ids.constFind(value);
        if (id == ids.constEnd()) {
            id = ids.insert(value, values.size());
            values.push_back(value);
        }
        return *id;
    };
    for (std::size_t row = 0; row < rowCount; ++row) {
        last = idOf(rows.value(int(row), data.groupColumn));
        idOfRow[row] = last;
    }
    std::vector<std::size_t> byValue(values.size());
    std::iota(byValue.begin(), byValue.end(), 0);
    std::sort(byValue.begin(), byValue.end(),
        [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<std::size_t> rank(values.size());
    for (std::size_t r = 0; r < byValue.size(); ++r)
        rank[byValue[r]] = r;
    // Counting sort: next[r] is where the next row of rank r goes.
    std::vector<int> next(values.size() + 1, 0);
    for (std::size_t id : idOfRow)
        ++next[rank[id] + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    for (std::size_t r = 0; r < values.size(); ++r)
        data.groups.push_back({ next[r], next[r + 1] - next[r] });
    data.order.resize(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row)
        data.order[std::size_t(next[rank[idOfRow[row]]]++)] = int(row);
}

void PreparedReport::collectGroups(Data &data)
{
    if (data.groupColumn < 0)
        return;
    if (data.tpl.sortGroups) {
        sortGroups(data);
        return;
    }
    const RowSource &rows = *data.rows;
    const QString *previous = nullptr;
    for (int position = 0; position < rows.rowCount(); ++position) {
        const QString &value = rows.value(data.rowAt(position), data.groupColumn);
        if (!previous || value != *previous)
            data.groups.push_back({ position, 0 });
        ++data.groups.back().count;
        previous = &value;
    }
}

const PreparedReport::Sums &PreparedReport::Data::sum() const
{
    std::call_once(summed, [this] {
        const std::size_t columns = sumColumns.size();
        sums.total.assign(columns, 0.0);
        if (columns == 0)
            return;
        sums.perGroup.assign(groups.size() * columns, 0.0);
        auto add = [&](int position, double *groupSums) {
            const int row = rowAt(position);
            for (std::size_t s = 0; s < columns; ++s) {
                // Texts that are not numbers (NULL among them) add nothing, as in SQL's SUM.
                const double value = parseNumber(rows->value(row, sumColumns[s])).value_or(0.0);
                sums.total[s] += value;
                if (groupSums)
                    groupSums[s] += value;
            }
        };
        if (groups.empty()) {
            for (int position = 0; position < rows->rowCount(); ++position)
                add(position, nullptr);
            return;
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (int position = groups[g].first; position < groups[g].first + groups[g].count;
                 ++position)
                add(position, &sums.perGroup[g * columns]);
        }
    });
    return sums;
}

double PreparedReport::contentWidth() const
{
    return m_layout.paintRect(QPageLayout::Millimeter).width();
}

double PreparedReport::contentHeight() const
{
    return m_layout.paintRect(QPageLayout::Millimeter).height();
}

double PreparedReport::footerTop() const
{
    const Band *footer = m_data->tpl.band(BandKind::PageFooter);
    return contentHeight() - (footer ? footer->height : 0);
}

// Bands go down the page in order; a band that does not fit below the last one starts a new page
// with the page and column headers. A group header needs room for its first detail row too, so it
// is never left alone at the bottom of a page. A band taller than a whole page still gets a page
// of its own (cut at the footer), so paging always ends.
void PreparedReport::paginate()
{
    const ReportTemplate &tpl = m_data->tpl;
    auto height = [&](BandKind kind) {
        const Band *band = tpl.band(kind);
        return band ? band->height : 0.0;
    };
    const double bottom = footerTop();
    double y = 0;
    bool pageHasBody = false;

    auto place = [&](BandKind kind, int index) {
        m_placements.push_back({ kind, index });
        y += height(kind);
    };
    auto startPage = [&] {
        m_pageStarts.push_back(int(m_placements.size()));
        y = 0;
        pageHasBody = false;
        if (m_pageStarts.size() == 1 && tpl.band(BandKind::Title))
            place(BandKind::Title, -1);
        for (BandKind kind : { BandKind::PageHeader, BandKind::ColumnHeader }) {
            if (tpl.band(kind))
                place(kind, -1);
        }
    };
    auto placeBody = [&](BandKind kind, int index, double needed) {
        if (!tpl.band(kind))
            return;
        if (pageHasBody && y + needed > bottom + Tolerance)
            startPage();
        place(kind, index);
        pageHasBody = true;
    };

    m_placements.reserve(std::size_t(rowCount()) + 2 * m_data->groups.size() + 16);
    startPage();
    const bool hasDetail = tpl.band(BandKind::Detail) != nullptr;
    const double detailHeight = height(BandKind::Detail);
    auto placeRows = [&](int first, int count) {
        if (!hasDetail)
            return;
        for (int position = first; position < first + count; ++position)
            placeBody(BandKind::Detail, position, detailHeight);
    };
    if (m_data->groupColumn >= 0) {
        for (int g = 0; g < int(m_data->groups.size()); ++g) {
            const Group &group = m_data->groups[std::size_t(g)];
            placeBody(BandKind::GroupHeader, g, height(BandKind::GroupHeader) + detailHeight);
            placeRows(group.first, group.count);
            placeBody(BandKind::GroupFooter, g, height(BandKind::GroupFooter));
        }
    } else {
        placeRows(0, rowCount());
    }
    placeBody(BandKind::Summary, -1, height(BandKind::Summary));
}

std::span<const Placement> PreparedReport::placements(int page) const
{
    const int begin = m_pageStarts[std::size_t(page)];
    const int end =
        page + 1 < pageCount() ? m_pageStarts[std::size_t(page) + 1] : int(m_placements.size());
    return { m_placements.data() + begin, std::size_t(end - begin) };
}

std::vector<double> PreparedReport::placementTops(int page) const
{
    std::vector<double> tops;
    double y = 0;
    for (const Placement &p : placements(page)) {
        tops.push_back(y);
        y += bandOf(p).height;
    }
    return tops;
}

int PreparedReport::rowOf(const Placement &placement) const
{
    switch (placement.kind) {
    case BandKind::Detail:
        return m_data->rowAt(placement.index);
    case BandKind::GroupHeader:
        return m_data->rowAt(m_data->groups[std::size_t(placement.index)].first);
    case BandKind::GroupFooter: {
        const Group &g = m_data->groups[std::size_t(placement.index)];
        return m_data->rowAt(g.first + g.count - 1);
    }
    default:
        return -1;
    }
}

QVariant PreparedReport::tokenValue(const Token &token, const Placement &placement, int page) const
{
    using K = Token::Kind;
    const Data &d = *m_data;
    const Group *group =
        placement.kind == BandKind::GroupHeader || placement.kind == BandKind::GroupFooter
        ? &d.groups[std::size_t(placement.index)]
        : nullptr;
    switch (token.kind) {
    case K::Literal:
        return token.text;
    case K::Page:
        return page + 1;
    case K::Pages:
        return pageCount();
    case K::RowCount:
        return rowCount();
    case K::RowNumber:
        return placement.index + 1;
    case K::Sum:
        return d.sum().total[std::size_t(token.slot)];
    case K::GroupValue:
        return d.rows->value(d.rowAt(group->first), d.groupColumn);
    case K::GroupCount:
        return group->count;
    case K::GroupSum:
        return d.sum()
            .perGroup[std::size_t(placement.index) * d.sumColumns.size() + std::size_t(token.slot)];
    case K::Variable:
        return d.variables[std::size_t(token.slot)];
    }
    return {};
}

QString PreparedReport::itemText(const Item &item, const Placement &placement, int page) const
{
    if (item.kind == Item::Kind::Field)
        return item.format.apply(
            m_data->rows->value(rowOf(placement), item.columnIndex), m_data->locale);
    if (item.tokens.size() == 1 && item.tokens[0].kind == Token::Kind::Literal)
        return item.tokens[0].text;
    QString text;
    for (const Token &token : item.tokens) {
        if (token.kind == Token::Kind::Literal)
            text += token.text;
        else
            text += item.format.apply(tokenValue(token, placement, page), m_data->locale);
    }
    return text;
}

QString PreparedReport::itemDataText(const Item &item, const Placement &placement, int page) const
{
    if (item.kind == Item::Kind::Field)
        return item.format.applyPlain(
            m_data->rows->value(rowOf(placement), item.columnIndex), m_data->locale);
    return itemText(item, placement, page);
}

QVariant PreparedReport::itemValue(const Item &item, const Placement &placement, int page) const
{
    if (item.kind == Item::Kind::Field) {
        QVariant value =
            item.format.typedValue(m_data->rows->value(rowOf(placement), item.columnIndex));
        if (value.isValid())
            return value;
    } else if (item.tokens.size() == 1 && item.format.kind() != ValueFormat::Kind::Date
        && item.format.kind() != ValueFormat::Kind::YesNo) {
        const QVariant value = tokenValue(item.tokens[0], placement, page);
        const int type = value.typeId();
        if (type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::LongLong)
            return value.toDouble();
    }
    return itemText(item, placement, page);
}

QRectF PreparedReport::itemBox(const Item &item, double bandTop) const
{
    const double width = item.width < 0 ? std::max(0.0, contentWidth() - item.x) : item.width;
    return QRectF(item.x, bandTop + item.y, width, item.height);
}

QRectF PreparedReport::itemRect(const Hit &hit) const
{
    const Placement &placement = placements(hit.page)[std::size_t(hit.placement)];
    const double top = placementTops(hit.page)[std::size_t(hit.placement)];
    const Item &item = bandOf(placement).items[std::size_t(hit.item)];
    const QMarginsF margins = m_layout.margins(QPageLayout::Millimeter);
    return itemBox(item, top).translated(margins.left(), margins.top());
}

std::optional<Hit> PreparedReport::nextPosition(Hit at) const
{
    ++at.item;
    for (; at.page < pageCount(); ++at.page, at.placement = 0, at.item = 0) {
        const auto list = placements(at.page);
        for (; at.placement < int(list.size()); ++at.placement, at.item = 0) {
            if (at.item < int(bandOf(list[std::size_t(at.placement)]).items.size()))
                return at;
        }
    }
    return std::nullopt;
}

std::optional<Hit> PreparedReport::find(const QString &needle, std::optional<Hit> after) const
{
    if (needle.isEmpty())
        return std::nullopt;
    auto matches = [&](const Hit &at) {
        const Placement &p = placements(at.page)[std::size_t(at.placement)];
        // Headers and footers repeat on every page: a hit there would not move the search on.
        if (p.kind == BandKind::PageHeader || p.kind == BandKind::ColumnHeader
            || p.kind == BandKind::PageFooter)
            return false;
        const Item &item = bandOf(p).items[std::size_t(at.item)];
        return item.kind != Item::Kind::Line
            && itemText(item, p, at.page).contains(needle, Qt::CaseInsensitive);
    };
    const Hit beforeStart { 0, 0, -1 };
    for (auto at = nextPosition(after.value_or(beforeStart)); at; at = nextPosition(*at)) {
        if (matches(*at))
            return at;
    }
    if (!after)
        return std::nullopt;
    for (auto at = nextPosition(beforeStart); at && *at <= *after; at = nextPosition(*at)) {
        if (matches(*at))
            return at;
    }
    return std::nullopt;
}

} // namespace report
