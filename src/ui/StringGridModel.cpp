/*
 * A table model over a RowSet whose rows are shown through two index lists. m_order holds every
 * stored row in sort order; m_visible holds the matching rows in that order while a filter is on.
 * The view's row numbers index the list visible() returns. Columns can be computed by ColumnText
 * functions instead of stored cells, and in rich mode cells hold markup that is shown as plain
 * text. Sorting and filtering both read a per-column cache of case-folded text joined into one
 * byte array with row offsets, so each change to a column's values drops that cache through
 * forgetFolded.
 */
#include "ui/StringGridModel.h"

#include "ui/CellMarkup.h"

#include <QFont>

#include <algorithm>
#include <numeric>

StringGridModel::StringGridModel(QStringList headers, int valueCount, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(std::move(headers))
    , m_rows(valueCount)
    , m_columnTexts(std::size_t(m_headers.size()))
{
}

void StringGridModel::setColumnText(int column, ColumnText text)
{
    // A reset, since every shown value of the column may change; the function list grows for
    // columns beyond the headers.
    beginResetModel();
    if (std::size_t(column) >= m_columnTexts.size())
        m_columnTexts.resize(std::size_t(column) + 1);
    m_columnTexts[std::size_t(column)] = std::move(text);
    forgetFolded(column);
    endResetModel();
}

void StringGridModel::setRichText(bool rich)
{
    beginResetModel();
    m_rich = rich;
    forgetFolded();
    endResetModel();
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // Counts the shown rows, so the view's row r is the stored row at position r of visible(), not
    // stored row r.
    return parent.isValid() ? 0 : int(visible().size());
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return shownText(index.row(), index.column());
    // Outside rich mode MarkupRole falls through to the switch and answers nothing.
    if (role == MarkupRole && m_rich)
        return value(index.row(), index.column());
    const auto look = m_looks.find(index.column());
    switch (role) {
    case Qt::TextAlignmentRole:
        // A column's look overrides the model's alignment; foreground and font stay empty without
        // a look, so the view's defaults apply.
        return int(look == m_looks.end() ? m_alignment : look->second.alignment);
    case Qt::ForegroundRole:
        return look == m_looks.end() ? QVariant() : QVariant(look->second.colour);
    case Qt::FontRole:
        if (look != m_looks.end() && look->second.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

void StringGridModel::setColumnLook(
    int column, Qt::Alignment alignment, const QColor &colour, bool bold)
{
    // Emits no change signal; a look set while rows are shown appears when the view next asks for
    // the data.
    m_looks[column] = { alignment, colour, bold };
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections past the header list answer nothing.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
        return m_headers[section];
    return {};
}

void StringGridModel::setRows(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Loading rows puts them back in load order and drops the filter and all folded caches.
    m_order.resize(std::size_t(m_rows.rowCount()));
    std::iota(m_order.begin(), m_order.end(), 0);
    forgetFolded();
    m_filterColumns.clear();
    m_filterText.clear();
    m_filtered = false;
    m_visible.clear();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    endResetModel();
}

void StringGridModel::clearRows()
{
    // An empty set with the same column count, so computed and extra columns keep their indices.
    setRows(RowSet(m_rows.columnCount()));
}

void StringGridModel::appendRow(const QStringList &values)
{
    const int row = m_rows.rowCount();
    // A new row goes after the shown rows: it joins m_order without resorting, and while a filter
    // is on it joins m_visible without being matched.
    const int at = int(visible().size());
    beginInsertRows({}, at, at);
    m_rows.appendRow(values);
    m_order.push_back(row);
    if (m_filtered)
        m_visible.push_back(row);
    // Every cache holds one entry per stored row, so all of them are dropped.
    forgetFolded();
    endInsertRows();
}

std::size_t StringGridModel::memoryUsage() const
{
    // Counts capacities, not sizes, so reserved space is included.
    std::size_t bytes =
        m_rows.memoryUsage() + (m_order.capacity() + m_visible.capacity()) * sizeof(int);
    for (const auto &[column, f] : m_folded)
        bytes += std::size_t(f.text.capacity()) + f.starts.capacity() * sizeof(std::uint32_t);
    return bytes;
}

QString StringGridModel::storedValue(int row, int column) const
{
    // A column function takes precedence over any stored cell, also for columns within the store.
    if (std::size_t(column) < m_columnTexts.size() && m_columnTexts[std::size_t(column)])
        return m_columnTexts[std::size_t(column)](m_rows, row);
    if (column < 0 || column >= m_rows.columnCount())
        return {};
    return m_rows.cell(row, column);
}

QString StringGridModel::storedText(int row, int column) const
{
    const QString stored = storedValue(row, column);
    // Markup is stripped only for shown columns; extra stored columns come back as stored.
    return m_rich && column < columnCount() ? ui::plainTextOfMarkup(stored) : stored;
}

QString StringGridModel::value(int visibleRow, int column) const
{
    const std::vector<int> &rows = visible();
    if (visibleRow < 0 || std::size_t(visibleRow) >= rows.size())
        return {};
    // Rows outside the shown range answer an empty string.
    return storedValue(rows[std::size_t(visibleRow)], column);
}

QString StringGridModel::shownText(int visibleRow, int column) const
{
    const std::vector<int> &rows = visible();
    if (visibleRow < 0 || std::size_t(visibleRow) >= rows.size())
        return {};
    return storedText(rows[std::size_t(visibleRow)], column);
}

void StringGridModel::setValue(int visibleRow, int column, const QString &text)
{
    const std::vector<int> &rows = visible();
    // Computed columns and columns outside the store cannot be set here; such calls change
    // nothing.
    if (visibleRow < 0 || std::size_t(visibleRow) >= rows.size() || column < 0
        || column >= m_rows.columnCount()
        || (std::size_t(column) < m_columnTexts.size() && m_columnTexts[std::size_t(column)]))
        return;
    m_rows.setCell(rows[std::size_t(visibleRow)], column, text);
    // The column's cache is dropped first, so the next filter or sort sees the new text.
    forgetFolded(column);
    if (column < columnCount())
        emit dataChanged(index(visibleRow, column), index(visibleRow, column));
}

// Takes a stored row, not a shown one; the view is told only when the row is shown, and a linear
// search of the shown rows finds its position.
void StringGridModel::setRowValue(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.rowCount() || column < 0 || column >= m_rows.columnCount())
        return;
    m_rows.setCell(row, column, text);
    forgetFolded(column);
    // Extra stored columns are not shown, so the view needs no update.
    if (column >= columnCount())
        return;
    const std::vector<int> &rows = visible();
    const auto shown = std::find(rows.begin(), rows.end(), row);
    if (shown != rows.end()) {
        const int at = int(shown - rows.begin());
        emit dataChanged(index(at, column), index(at, column));
    }
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        // A byte with the high bit set belongs to a multi-byte UTF-8 sequence.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QByteArray foldedUtf8(const QString &text)
{
    return text.toCaseFolded().toUtf8();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype digitRunEnd(QByteArrayView text, qsizetype from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Text in the order people read it: a run of digits counts as a number, so "2" comes before
// "10". Runs of digits compare by length, then digit by digit; everything else byte by byte.
bool naturalLess(QByteArrayView a, QByteArrayView b)
{
    // For "a2" against "a10" the first difference is at index 1; the digit runs there have lengths
    // 1 and 2, so "a2" is less.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    // When one is a prefix of the other, the shorter comes first: "ab" before "abc".
    if (i == n)
        return a.size() < b.size();
    qsizetype start = i;
    // Backs up to the start of the digit run holding the difference, since the equal leading
    // digits belong to the same number: "x19" and "x15" both start their run at index 1.
    while (start > 0 && isDigit(a[start - 1]))
        --start;
    const qsizetype lengthA = digitRunEnd(a, start) - start;
    const qsizetype lengthB = digitRunEnd(b, start) - start;
    // Runs of equal length, or a digit against a non-digit, fall through to the bytes at the
    // difference: "x19" against "x15" compares '9' with '5'.
    if (lengthA > 0 && lengthB > 0 && lengthA != lengthB)
        return lengthA < lengthB;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
}

} // namespace

// Built once per column and cached: the folded texts of all stored rows, each followed by '\n',
// with starts[r] the offset of row r and one last entry for the total length. Rows "Ab" and "c"
// give "ab\nc\n" with starts 0, 3, 5.
const StringGridModel::FoldedColumn &StringGridModel::folded(int column)
{
    auto it = m_folded.find(column);
    if (it != m_folded.end())
        return it->second;
    FoldedColumn f;
    const int n = m_rows.rowCount();
    // Only plain stored cells can use their raw bytes; computed columns, rich text and columns
    // past the store go through storedText.
    const bool stored = !m_rich && column < m_rows.columnCount()
        && !(std::size_t(column) < m_columnTexts.size() && m_columnTexts[std::size_t(column)]);
    f.starts.reserve(std::size_t(n) + 1);
    for (int r = 0; r < n; ++r) {
        f.starts.push_back(std::uint32_t(f.text.size()));
        // ASCII folds to lower case in place; only other text needs Unicode folding.
        const QByteArrayView raw = stored ? m_rows.rawCell(r, column) : QByteArrayView();
        // Raw bytes are copied only when the cell is stored, not owned as its own text and pure
        // ASCII; every other cell is folded through QString.
        if (stored && !m_rows.ownsText(r, column) && isAscii(raw)) {
            const qsizetype at = f.text.size();
            f.text.append(raw);
            for (char *c = f.text.data() + at, *end = f.text.data() + f.text.size(); c != end;
                 ++c) {
                if (*c >= 'A' && *c <= 'Z')
                    *c = char(*c + ('a' - 'A'));
            }
        } else {
            f.text += foldedUtf8(storedText(r, column));
        }
        // A separator no typed filter text holds, so a match never spans two rows.
        f.text += '\n';
    }
    f.starts.push_back(std::uint32_t(f.text.size()));
    return m_folded.emplace(column, std::move(f)).first->second;
}

void StringGridModel::forgetFolded(int column)
{
    // A negative column clears every cache.
    if (column < 0)
        m_folded.clear();
    else
        m_folded.erase(column);
}

void StringGridModel::rebuildVisible()
{
    // A filter needs both columns and text; an empty text shows all rows again in sort order.
    m_filtered = !m_filterColumns.empty() && !m_filterText.isEmpty();
    m_visible.clear();
    if (!m_filtered)
        return;
    const QByteArray needle = foldedUtf8(m_filterText);
    std::vector<char> matches(m_order.size(), 0);
    // One search over each whole folded column finds every matching row.
    for (int column : m_filterColumns) {
        const FoldedColumn &f = folded(column);
        // Each hit is mapped to its row by the last start not after it, and the search resumes at
        // the next row's start, so each row is marked at most once per column. With starts 0, 3, 5
        // a hit at 4 finds 5, so row 1, and searching goes on from 5.
        for (qsizetype at = f.text.indexOf(needle); at >= 0;) {
            const auto next = std::upper_bound(f.starts.begin(), f.starts.end(), std::uint32_t(at));
            const std::size_t row = std::size_t(next - f.starts.begin()) - 1;
            matches[row] = 1;
            at = f.text.indexOf(needle, qsizetype(*next));
        }
    }
    // Walking m_order keeps the matches in the current sort order.
    for (int row : m_order) {
        if (matches[std::size_t(row)])
            m_visible.push_back(row);
    }
}

void StringGridModel::narrowDown(std::vector<int> columns, const QString &text)
{
    beginResetModel();
    m_filterColumns = std::move(columns);
    m_filterText = text;
    rebuildVisible();
    endResetModel();
}

void StringGridModel::sortBy(int column, Qt::SortOrder order)
{
    beginResetModel();
    // stable_sort keeps rows with equal text in their previous order, so an earlier sort on
    // another column breaks ties.
    const FoldedColumn &f = folded(column);
    if (order == Qt::AscendingOrder) {
        std::stable_sort(m_order.begin(), m_order.end(),
            [&f](int a, int b) { return naturalLess(f.at(std::size_t(a)), f.at(std::size_t(b))); });
    } else {
        // Descending swaps the arguments rather than reversing the result, so equal rows still
        // keep their order.
        std::stable_sort(m_order.begin(), m_order.end(),
            [&f](int a, int b) { return naturalLess(f.at(std::size_t(b)), f.at(std::size_t(a))); });
    }
    m_sortColumn = column;
    m_sortOrder = order;
    // The shown rows are rebuilt so a filter follows the new order.
    rebuildVisible();
    endResetModel();
}
