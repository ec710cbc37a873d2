/*
 * A read-only table view over its own StringGridModel that turns the model's 0-based rows into the
 * screens' 1-based rows and sorts on header clicks. It offers copy, CSV and Excel export as
 * context-menu actions. Each export goes through shownTable, which picks the visible columns and
 * reads the model's shownText for the given rows in the current sort and filter order. The Excel
 * export runs as a BackgroundJob held in m_job, which also blocks a second export until the job's
 * finish callback releases it.
 */
#include "ui/StringGrid.h"

#include "net/Errors.h"
#include "net/WaitCursor.h"
#include "ui/BackgroundJob.h"
#include "ui/ExportFolder.h"
#include "ui/Guard.h"
#include "ui/RichTextDelegate.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSaveFile>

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
    // Six pixels above the font's height leave room around the text; with Fixed resizing the view
    // places rows without measuring them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    // No arrow until a sort happens; showSortIndicator turns it on after each model reset.
    horizontalHeader()->setSortIndicatorShown(false);

    // Sorting, filtering and reloading all reset the model, so the indicator is refreshed after
    // each of them.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &StringGrid::showSortIndicator);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { ui::guarded([&] { sortByHeader(column); }); });
    connect(this, &QTableView::clicked, this,
        [this](const QModelIndex &index) { emit cellClicked(index.column(), index.row() + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // A cleared current index is not reported.
            if (current.isValid())
                emit rowSelected(current.row() + 1);
        });

    QAction *copy = addGridAction("copyAction", QStringLiteral("Salin"));
    copy->setShortcut(QKeySequence::Copy);
    ui::connectGuarded(copy, &QAction::triggered, this, [this] { copySelectedRows(); });
    QAction *exportFile = addGridAction("exportCsvAction", QStringLiteral("Ekspor CSV..."));
    ui::connectGuarded(exportFile, &QAction::triggered, this, [this] { exportCsv(); });
    QAction *exportXlsxFile = addGridAction("exportXlsxAction", QStringLiteral("Ekspor Excel..."));
    ui::connectGuarded(exportXlsxFile, &QAction::triggered, this, [this] { exportXlsx(); });
    // The actions added to the grid become its right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

StringGrid::~StringGrid() = default;

QAction *StringGrid::addGridAction(const char *name, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    // The shortcut fires only while focus is in this grid, so several grids on one window do not
    // compete for Ctrl+C.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

void StringGrid::setColumnWidths(std::initializer_list<int> widths, int others)
{
    // Columns past the listed widths take `others`: widths {80, 120} with 100 give 80, 120, 100,
    // 100.
    horizontalHeader()->setDefaultSectionSize(others);
    int column = 0;
    for (int w : widths)
        setColumnWidth(column++, w);
}

void StringGrid::setRichCells()
{
    // The grid owns the delegate; in rich mode the model answers MarkupRole and strips markup from
    // the shown text.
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
        QString header = m_model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A column without a header of its own takes the export header at the same index, or an
        // empty one when the list is shorter.
        if (header.isEmpty())
            header = m_exportHeaders.value(c);
        table.headers << header;
    }
    table.rowCount = int(rows.size());
    // The row and column lists are moved into the cell function, so the table outlives this call;
    // cells are still read through the model when asked for.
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
    // With nothing selected the clipboard keeps what it had.
    if (rows.empty())
        return;
    QGuiApplication::clipboard()->setText(text::toTabSeparated(shownTable(std::move(rows))));
}

text::TextTable StringGrid::allShownRows() const
{
    std::vector<int> rows(std::size_t(m_model.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return shownTable(std::move(rows));
}

QString StringGrid::chooseExportFile(const QString &title, const QString &dialogName,
    const QString &filter, const QString &suffix)
{
    // A grid named list with no export name suggests list.csv or list.xlsx in the documents
    // folder.
    const QString name = m_exportName.isEmpty() ? objectName() : m_exportName;
    QFileDialog dialog(
        window(), title, QDir(ui::documentsFolder()).filePath(name + u'.' + suffix), filter);
    dialog.setObjectName(dialogName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // An accepted dialog without a chosen file counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void StringGrid::exportCsv()
{
    const QString path = chooseExportFile(QStringLiteral("Ekspor CSV"),
        QStringLiteral("exportCsvDialog"), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        writeCsv(path);
}

void StringGrid::writeCsv(const QString &path)
{
    WaitCursor wait;
    const QByteArray csv = text::toCsv(allShownRows());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any old file as it was. Each of these throws
    // with the path and QSaveFile's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw FileError(QStringLiteral("File CSV tidak dapat disimpan:\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void StringGrid::exportXlsx()
{
    // While an export runs, a second request is ignored before any dialog opens.
    if (m_job)
        return;
    const QString path = chooseExportFile(QStringLiteral("Ekspor Excel"),
        QStringLiteral("exportXlsxDialog"), QStringLiteral("Excel (*.xlsx)"),
        QStringLiteral("xlsx"));
    if (!path.isEmpty())
        startXlsxExport(path);
}

std::vector<text::SheetColumn> StringGrid::sheetColumns(const text::TextTable &table) const
{
    std::vector<text::SheetColumn> columns;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const auto kind = m_kinds.find(c);
        // The header is taken by position among the shown columns, the same order shownTable uses;
        // a column with no kind set is written as text.
        columns.push_back({ table.headers.value(qsizetype(columns.size())), columnWidth(c),
            kind == m_kinds.end() ? text::CellKind::Text : kind->second });
    }
    return columns;
}

bool StringGrid::writeXlsx(const QString &path, const text::RowProgress &keepGoing) const
{
    const text::TextTable table = allShownRows();
    // Runs on the caller's thread; keepGoing decides whether writeWorkbook carries on.
    return text::writeWorkbook(table, sheetColumns(table), path, keepGoing);
}

bool StringGrid::startXlsxExport(const QString &path)
{
    if (m_job)
        return false;
    // The rows are read on the job's thread: the window waits behind the progress, so nothing
    // sorts, narrows down or reloads them meanwhile.
    text::TextTable table = allShownRows();
    std::vector<text::SheetColumn> columns = sheetColumns(table);
    m_job = std::make_unique<BackgroundJob>(
        QStringLiteral("Menyimpan %1...").arg(QFileInfo(path).fileName()),
        [table = std::move(table), columns = std::move(columns), path](
            const BackgroundJob::KeepGoing &keepGoing) {
            return text::writeWorkbook(table, columns, path, keepGoing);
        },
        [this](bool, std::exception_ptr failure) {
            // The job is deleted once its own timer has returned.
            m_job.release()->deleteLater();
            // The failure is rethrown inside ui::guarded, as the grid's other actions run their
            // work.
            if (failure)
                ui::guarded([&] { std::rethrow_exception(failure); });
        },
        this, Qt::WindowModal);
    return true;
}

void StringGrid::sortByHeader(int column)
{
    // A second click on a column sorted ascending reverses it; any other click sorts ascending, so
    // clicks on one column alternate.
    const Qt::SortOrder order =
        (column == m_model.sortColumn() && m_model.sortOrder() == Qt::AscendingOrder)
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    WaitCursor wait;
    m_model.sortBy(column, order);
}

void StringGrid::showSortIndicator()
{
    // The model's sort column is -1 while rows are in the order they were loaded, as after
    // setRows.
    const bool sorted = m_model.sortColumn() >= 0;
    horizontalHeader()->setSortIndicatorShown(sorted);
    if (sorted)
        horizontalHeader()->setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
}
