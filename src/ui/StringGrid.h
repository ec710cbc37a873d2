#pragma once

#include "ui/StringGridModel.h"

#include <QTableView>

// The one string grid of every list: fixed row heights, row selection, no editing, header-click
// sort under a wait cursor. Rows are counted as the screens count them: row 1 is the first data
// row among the visible ones (row 0 is the header).
class StringGrid final : public QTableView
{
    Q_OBJECT

public:
    StringGrid(QStringList headers, int valueCount, QWidget *parent = nullptr);

    StringGridModel &grid() { return m_model; }
    const StringGridModel &grid() const { return m_model; }

    int dataRowCount() const { return m_model.rowCount(); }
    QString cell(int column, int row) const { return m_model.value(row - 1, column); }
    void setCell(int column, int row, const QString &text)
    {
        m_model.setValue(row - 1, column, text);
    }

    void setColumnWidths(std::initializer_list<int> widths, int others);

signals:
    void cellClicked(int column, int row);
    // The current cell moved (mouse or keyboard) to this row.
    void rowSelected(int row);

private:
    void sortByHeader(int column);
    // The header shows the model's sort, and no arrow while the rows are in the order they came.
    void showSortIndicator();

    StringGridModel m_model;
};
