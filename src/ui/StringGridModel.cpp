#include "ui/StringGridModel.h"

#include <algorithm>
#include <numeric>

StringGridModel::StringGridModel(QStringList headers, int valueCount, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(std::move(headers))
    , m_rows(valueCount)
{
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
        return m_headers[section];
    return {};
}

void StringGridModel::setRows(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_order.resize(std::size_t(m_rows.rowCount()));
    std::iota(m_order.begin(), m_order.end(), 0);
    forgetFolded();
    m_filterColumn = -1;
    m_filterText.clear();
    m_visible = m_order;
    endResetModel();
}

void StringGridModel::clearRows()
{
    setRows(RowSet(m_rows.columnCount()));
}

void StringGridModel::appendRow(const QStringList &values)
{
    const int row = m_rows.rowCount();
    beginInsertRows({}, int(m_visible.size()), int(m_visible.size()));
    m_rows.appendRow(values);
    m_order.push_back(row);
    m_visible.push_back(row);
    forgetFolded();
    endInsertRows();
}

QString StringGridModel::value(int visibleRow, int column) const
{
    if (visibleRow < 0 || std::size_t(visibleRow) >= m_visible.size() || column < 0
        || column >= m_rows.columnCount())
        return {};
    return m_rows.cell(m_visible[visibleRow], column);
}

void StringGridModel::setValue(int visibleRow, int column, const QString &text)
{
    if (visibleRow < 0 || std::size_t(visibleRow) >= m_visible.size())
        return;
    m_rows.setCell(m_visible[visibleRow], column, text);
    forgetFolded(column);
    if (column < columnCount())
        emit dataChanged(index(visibleRow, column), index(visibleRow, column));
}

const StringGridModel::FoldedColumn &StringGridModel::folded(int column)
{
    auto it = m_folded.find(column);
    if (it != m_folded.end())
        return it->second;
    FoldedColumn f;
    const int n = m_rows.rowCount();
    f.starts.reserve(std::size_t(n) + 1);
    for (int r = 0; r < n; ++r) {
        f.starts.push_back(f.text.size());
        f.text += m_rows.cell(r, column);
        // A separator no typed filter text holds, so a match never spans two rows.
        f.text += u'\n';
    }
    f.starts.push_back(f.text.size());
    for (QChar &c : f.text)
        c = c.toCaseFolded();
    return m_folded.emplace(column, std::move(f)).first->second;
}

void StringGridModel::forgetFolded(int column)
{
    if (column < 0)
        m_folded.clear();
    else
        m_folded.erase(column);
}

void StringGridModel::rebuildVisible()
{
    if (m_filterColumn < 0 || m_filterText.isEmpty()) {
        m_visible = m_order;
        return;
    }
    QString needle = m_filterText;
    for (QChar &c : needle)
        c = c.toCaseFolded();
    // One search over the whole folded column finds every matching row.
    const FoldedColumn &f = folded(m_filterColumn);
    std::vector<char> matches(m_order.size(), 0);
    for (qsizetype at = f.text.indexOf(needle); at >= 0;) {
        const auto next = std::upper_bound(f.starts.begin(), f.starts.end(), at);
        const std::size_t row = std::size_t(next - f.starts.begin()) - 1;
        matches[row] = 1;
        at = f.text.indexOf(needle, *next);
    }
    m_visible.clear();
    for (int row : m_order) {
        if (matches[std::size_t(row)])
            m_visible.push_back(row);
    }
}

void StringGridModel::narrowDown(int column, const QString &text)
{
    beginResetModel();
    m_filterColumn = column;
    m_filterText = text;
    rebuildVisible();
    endResetModel();
}

void StringGridModel::sortBy(int column, Qt::SortOrder order)
{
    beginResetModel();
    const FoldedColumn &f = folded(column);
    if (order == Qt::AscendingOrder) {
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&f](int a, int b) { return f.at(std::size_t(a)) < f.at(std::size_t(b)); });
    } else {
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&f](int a, int b) { return f.at(std::size_t(b)) < f.at(std::size_t(a)); });
    }
    rebuildVisible();
    endResetModel();
}
