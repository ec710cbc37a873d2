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

    connect(&m_model, &QAbstractItemModel::modelReset, this, &StringGrid::showSortIndicator);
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

void StringGrid::sortByHeader(int column)
{
    const Qt::SortOrder order =
        (column == m_model.sortColumn() && m_model.sortOrder() == Qt::AscendingOrder)
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    WaitCursor wait;
    m_model.sortBy(column, order);
}

void StringGrid::showSortIndicator()
{
    const bool sorted = m_model.sortColumn() >= 0;
    horizontalHeader()->setSortIndicatorShown(sorted);
    if (sorted)
        horizontalHeader()->setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
}
