#include "ui/StringGrid.h"

#include "net/WaitCursor.h"
#include "ui/Guard.h"

#include <QHeaderView>

StringGrid::StringGrid(QStringList headers, int valueCount, QWidget *parent)
    : QTableView(parent)
    , m_model(std::move(headers), valueCount)
{
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed heights keep a 100,000-row grid as quick as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { ui::guarded([&] { sortByHeader(column); }); });
    connect(this, &QTableView::clicked, this,
        [this](const QModelIndex &index) { emit cellClicked(index.column(), index.row() + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                emit rowSelected(current.row() + 1);
        });
}

void StringGrid::setColumnWidths(std::initializer_list<int> widths, int others)
{
    horizontalHeader()->setDefaultSectionSize(others);
    int column = 0;
    for (int w : widths)
        setColumnWidth(column++, w);
}

void StringGrid::setRows(RowSet rows)
{
    m_model.setRows(std::move(rows));
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    horizontalHeader()->setSortIndicatorShown(false);
}

void StringGrid::sortByHeader(int column)
{
    m_sortOrder = (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    m_sortColumn = column;
    {
        WaitCursor wait;
        m_model.sortBy(column, m_sortOrder);
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_sortOrder);
}
