#include "reports/engine/PreparedReport.h"

#include "reports/engine/ReportError.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <thread>

namespace report {

namespace {

// Band heights are sums of millimetre fractions: a band that fits exactly must not spill over.
constexpr double Tolerance = 1e-6;
// The resolution wrapped fields are broken into lines at, whatever the device: that of PDF files
// and printers, where glyphs come closest to their true widths.
constexpr int WrapDpi = 1200;
// Devices of a lower resolution measure a text up to a little wider: lines are broken this much
// short of the box, so none runs into the next column anywhere.
constexpr double WrapSlack = 0.97;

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
    // A page narrower than the template's bands, as a landscape report set up in portrait, takes
    // the whole report scaled down rather than lose the columns on the right.
    const double bands = m_data->tpl.page.paintRect(QPageLayout::Millimeter).width();
    const double room = m_layout.paintRect(QPageLayout::Millimeter).width();
    if (room > 0 && room + Tolerance < bands)
        m_fit = room / bands;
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
    return m_layout.paintRect(QPageLayout::Millimeter).width() / m_fit;
}

double PreparedReport::contentHeight() const
{
    return m_layout.paintRect(QPageLayout::Millimeter).height() / m_fit;
}

TextWrap PreparedReport::wrapOf(const Item &item) const
{
    const std::size_t font = std::size_t(item.font);
    return TextWrap(latinAdvances(WrapDpi, WrapDpi)[font], m_data->tpl.fonts[font], WrapDpi);
}

double PreparedReport::wrapWidth(const Item &item) const
{
    return itemBox(item, 0).width() / 25.4 * WrapDpi * WrapSlack;
}

std::vector<QString> PreparedReport::wrappedLines(
    const Item &item, const Placement &placement) const
{
    return wrapOf(item).lines(itemText(item, placement, 0), wrapWidth(item));
}

double PreparedReport::wrappedLineHeight(const Item &item) const
{
    return latinAdvances(WrapDpi, WrapDpi)[std::size_t(item.font)].lineHeight() / WrapDpi * 25.4;
}

double PreparedReport::footerTop() const
{
    const Band *footer = m_data->tpl.band(BandKind::PageFooter);
    return contentHeight() - (footer ? footer->height : 0);
}

// Bands go down the page in order; a band that does not fit below the last one starts a new page
// with the page and column headers. A band with wrapped fields grows by the extra lines of its
// longest one. A group header needs room for its first detail row too, so it is never left alone
// at the bottom of a page. A band taller than a whole page still gets a page of its own (cut at
// the footer), so paging always ends.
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

    // Fields, and so wrapped ones, live in the detail and group bands only.
    struct Wrapped
    {
        const Item *item;
        TextWrap wrap;
        double width;
        double lineHeight;
    };
    std::array<std::vector<Wrapped>, BandKindCount> wrapped;
    for (BandKind kind : { BandKind::GroupHeader, BandKind::Detail, BandKind::GroupFooter }) {
        if (const Band *band = tpl.band(kind)) {
            for (const Item &item : band->items) {
                if (item.wrap)
                    wrapped[std::size_t(kind)].push_back(
                        { &item, wrapOf(item), wrapWidth(item), wrappedLineHeight(item) });
            }
        }
    }
    // How much a band grows for a row of the data.
    auto grownFor = [&](BandKind kind, int row) {
        double grown = 0;
        for (const Wrapped &w : wrapped[std::size_t(kind)]) {
            // The text itemText() gives, without a copy where the format leaves it as it is.
            const QString &value = m_data->rows->value(row, w.item->columnIndex);
            const int lines = w.item->format.kind() == ValueFormat::Kind::Plain
                ? w.wrap.lineCount(value, w.width)
                : w.wrap.lineCount(w.item->format.apply(value, m_data->locale), w.width);
            grown = std::max(grown, (lines - 1) * w.lineHeight);
        }
        return float(grown);
    };
    auto grownBy = [&](BandKind kind, int index) { return grownFor(kind, rowOf({ kind, index })); };
    // The detail rows are measured in the order the rows are kept, so their texts come from
    // memory one after the other rather than in the order of the groups, and a long report
    // shares them out among the processor's cores.
    std::vector<float> detailGrown;
    if (!wrapped[std::size_t(BandKind::Detail)].empty()) {
        detailGrown.resize(std::size_t(rowCount()));
        auto measure = [&](int first, int last) {
            for (int row = first; row < last; ++row)
                detailGrown[std::size_t(row)] = grownFor(BandKind::Detail, row);
        };
        constexpr int RowsPerThread = 20000;
        const int threads = std::clamp(
            std::min(int(std::thread::hardware_concurrency()), rowCount() / RowsPerThread), 1, 8);
        std::vector<std::thread> helpers;
        const int share = (rowCount() + threads - 1) / threads;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(measure, t * share, std::min(rowCount(), (t + 1) * share));
        measure(0, std::min(rowCount(), share));
        for (std::thread &helper : helpers)
            helper.join();
    }
    auto detailGrownAt = [&](int position) {
        return detailGrown.empty() ? 0.0F : detailGrown[std::size_t(m_data->rowAt(position))];
    };

    auto place = [&](BandKind kind, int index, float grown = 0) {
        m_placements.push_back({ kind, index, grown });
        y += height(kind) + grown;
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
    // `grown` is part of `needed`.
    auto placeBody = [&](BandKind kind, int index, float grown, double needed) {
        if (!tpl.band(kind))
            return;
        if (pageHasBody && y + needed > bottom + Tolerance)
            startPage();
        place(kind, index, grown);
        pageHasBody = true;
    };

    m_placements.reserve(std::size_t(rowCount()) + 2 * m_data->groups.size() + 16);
    startPage();
    const bool hasDetail = tpl.band(BandKind::Detail) != nullptr;
    const double detailHeight = height(BandKind::Detail);
    auto placeRows = [&](int first, int count) {
        if (!hasDetail)
            return;
        for (int position = first; position < first + count; ++position) {
            const float grown = detailGrownAt(position);
            placeBody(BandKind::Detail, position, grown, detailHeight + grown);
        }
    };
    if (m_data->groupColumn >= 0) {
        for (int g = 0; g < int(m_data->groups.size()); ++g) {
            const Group &group = m_data->groups[std::size_t(g)];
            const float header = grownBy(BandKind::GroupHeader, g);
            const double firstRow = hasDetail ? detailHeight + detailGrownAt(group.first) : 0.0;
            placeBody(BandKind::GroupHeader, g, header,
                height(BandKind::GroupHeader) + header + firstRow);
            placeRows(group.first, group.count);
            const float footer = grownBy(BandKind::GroupFooter, g);
            placeBody(BandKind::GroupFooter, g, footer, height(BandKind::GroupFooter) + footer);
        }
    } else {
        placeRows(0, rowCount());
    }
    placeBody(BandKind::Summary, -1, 0, height(BandKind::Summary));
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
        y += placementHeight(p);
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
    QRectF box = itemBox(item, top);
    if (item.wrap)
        box.setHeight(box.height() + placement.grown);
    const QMarginsF margins = m_layout.margins(QPageLayout::Millimeter);
    return QRectF(margins.left() + box.x() * m_fit, margins.top() + box.y() * m_fit,
        box.width() * m_fit, box.height() * m_fit);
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
