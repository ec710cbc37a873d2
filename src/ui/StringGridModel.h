#pragma once

#include "net/RowSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// The rows behind every list: text rows (a row may hold more values than it shows) and the order
// in which they are visible. Narrow-down and header-click sort rebuild that order, then reset the
// model once; nothing is copied per row.
class StringGridModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The markup of a formatted cell, for the delegate that draws it (DisplayRole gives its text).
    static constexpr int MarkupRole = Qt::UserRole + 1;

    // `headers` names the shown columns; `valueCount` is how many values each row holds.
    StringGridModel(QStringList headers, int valueCount, QObject *parent = nullptr);

    // A shown column whose text is made from the stored row whenever it is needed (a running
    // number, a date shown a day later): only what is looked at is converted, so a 100,000-row
    // list fills as fast as a plain one. Such a column cannot be edited.
    using ColumnText = std::function<QString(const RowSet &rows, int row)>;
    void setColumnText(int column, ColumnText text);
    // Cells hold markup (CellMarkup.h): shown formatted, copied, filtered and sorted as plain text.
    void setRichText(bool rich);
    bool richText() const { return m_rich; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(RowSet rows);
    void clearRows();
    void appendRow(const QStringList &values);
    const RowSet &rows() const { return m_rows; }
    // Heap bytes held by the rows, the order and the filter index, for the benchmarks.
    std::size_t memoryUsage() const;

    // Values of visible rows, counted from 0; an index past the end reads as empty.
    QString value(int visibleRow, int column) const;
    void setValue(int visibleRow, int column, const QString &text);
    // The value as the user reads it: without markup in a grid of formatted cells.
    QString shownText(int visibleRow, int column) const;

    // The row, among all rows and wherever it shows, whose `column` holds exactly `text`; -1 when
    // none does. Write-backs find their row this way: a sort or a narrow-down moves rows.
    int findRow(int column, const QString &text) const { return m_rows.findRow(column, text); }
    // Writes a cell of a row found by findRow().
    void setRowValue(int row, int column, const QString &text);

    // How cells are drawn: every cell's alignment (centred unless set), and one column that stands
    // out in its own colour and weight.
    void setCellAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void setColumnLook(int column, Qt::Alignment alignment, const QColor &colour, bool bold);

    // Shows only the rows whose `column` contains `text`, ignoring case; empty text shows all.
    void narrowDown(int column, const QString &text) { narrowDown(std::vector { column }, text); }
    // The same over several columns: a row shows when any of them contains `text`.
    void narrowDown(std::vector<int> columns, const QString &text);
    // Sorts all rows by `column` (stable); the narrow-down stays in force.
    void sortBy(int column, Qt::SortOrder order);
    // The column of the last sort, or -1 while the rows stand in the order they came in (new
    // rows undo a sort).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

private:
    // One column's values, case-folded, as UTF-8 one after another; `starts[r]` is where row r
    // begins. UTF-8 keeps the index small and compares in code-point order.
    struct FoldedColumn
    {
        QByteArray text;
        std::vector<std::uint32_t> starts;
        QByteArrayView at(std::size_t row) const
        {
            return QByteArrayView(text).sliced(starts[row], starts[row + 1] - starts[row] - 1);
        }
    };

    QString storedValue(int row, int column) const;
    QString storedText(int row, int column) const;
    const FoldedColumn &folded(int column);
    void rebuildVisible();
    void forgetFolded(int column = -1);

    QStringList m_headers;
    RowSet m_rows;
    std::vector<ColumnText> m_columnTexts; // by shown column; empty: the stored value
    bool m_rich = false;
    const std::vector<int> &visible() const { return m_filtered ? m_visible : m_order; }

    std::vector<int> m_order; // every row, in sort order
    std::vector<int> m_visible; // m_order narrowed down, while a narrow-down is in force
    bool m_filtered = false;
    std::vector<int> m_filterColumns;
    QString m_filterText;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::map<int, FoldedColumn> m_folded;

    struct ColumnLook
    {
        Qt::Alignment alignment;
        QColor colour;
        bool bold;
    };
    Qt::Alignment m_alignment = Qt::AlignCenter;
    std::map<int, ColumnLook> m_looks;
};
