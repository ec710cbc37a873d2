#include "ui/StringGrid.h"

#include "net/Errors.h"
#include "net/WaitCursor.h"
#include "ui/Guard.h"
#include "ui/RichTextDelegate.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSaveFile>
#include <QStandardPaths>

#include <numeric>

StringGrid::StringGrid(QStringList headers, int valueCount, QWidget *parent)
    : QTableView(parent)
    , m_model(std::move(headers), valueCount)
{
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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

    QAction *copy = addGridAction("copyAction", QStringLiteral("Salin"));
    copy->setShortcut(QKeySequence::Copy);
    ui::connectGuarded(copy, &QAction::triggered, this, [this] { copySelectedRows(); });
    QAction *exportFile = addGridAction("exportCsvAction", QStringLiteral("Ekspor CSV..."));
    ui::connectGuarded(exportFile, &QAction::triggered, this, [this] { exportCsv(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *StringGrid::addGridAction(const char *name, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

void StringGrid::setColumnWidths(std::initializer_list<int> widths, int others)
{
    horizontalHeader()->setDefaultSectionSize(others);
    int column = 0;
    for (int w : widths)
        setColumnWidth(column++, w);
}

void StringGrid::setRichCells()
{
    setItemDelegate(new RichTextDelegate(this));
    m_model.setRichText(true);
}

text::TextTable StringGrid::shownTable(std::vector<int> rows) const
{
    std::vector<int> columns;
    text::TextTable table;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        columns.push_back(c);
        table.headers << m_model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    table.rowCount = int(rows.size());
    table.cell = [this, rows = std::move(rows), columns = std::move(columns)](int r, int c) {
        return m_model.shownText(rows[std::size_t(r)], columns[std::size_t(c)]);
    };
    return table;
}

void StringGrid::copySelectedRows()
{
    WaitCursor wait;
    // Selected rows in the order shown, however the selection was made.
    std::vector<char> selected(std::size_t(m_model.rowCount()), 0);
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            selected[std::size_t(r)] = 1;
    }
    std::vector<int> rows;
    for (std::size_t r = 0; r < selected.size(); ++r) {
        if (selected[r])
            rows.push_back(int(r));
    }
    if (rows.empty())
        return;
    QGuiApplication::clipboard()->setText(text::toTabSeparated(shownTable(std::move(rows))));
}

void StringGrid::exportCsv()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = m_exportName.isEmpty() ? objectName() : m_exportName;
    QFileDialog dialog(window(), QStringLiteral("Ekspor CSV"),
        QDir(folder).filePath(name + QStringLiteral(".csv")), QStringLiteral("CSV (*.csv)"));
    dialog.setObjectName(QStringLiteral("exportCsvDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    writeCsv(dialog.selectedFiles().constFirst());
}

void StringGrid::writeCsv(const QString &path)
{
    WaitCursor wait;
    std::vector<int> rows(std::size_t(m_model.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    const QByteArray csv = text::toCsv(shownTable(std::move(rows)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw FileError(QStringLiteral("File CSV tidak dapat disimpan:\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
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
