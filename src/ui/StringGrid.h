#pragma once

#include "text/DelimitedText.h"
#include "text/TableWorkbook.h"
#include "ui/StringGridModel.h"

#include <QTableView>

#include <map>
#include <memory>

class BackgroundJob;
class QAction;

// The one string grid of every list: fixed row heights, row selection, no editing, header-click
// sort under a wait cursor. Rows are counted as the screens count them: row 1 is the first data
// row among the visible ones (row 0 is the header).
// Every grid copies its selected rows (Ctrl+C, "Salin") as tab-separated text with a header line,
// and exports the rows it shows, in the order it shows them, to a CSV file ("Ekspor CSV...") or
// an Excel workbook ("Ekspor Excel...", typed cells, written on a thread of its own).
class StringGrid final : public QTableView
{
    Q_OBJECT

public:
    StringGrid(QStringList headers, int valueCount, QWidget *parent = nullptr);
    ~StringGrid() override;

    StringGridModel &grid() { return m_model; }
    const StringGridModel &grid() const { return m_model; }

    int dataRowCount() const { return m_model.rowCount(); }
    QString cell(int column, int row) const { return m_model.value(row - 1, column); }
    void setCell(int column, int row, const QString &text)
    {
        m_model.setValue(row - 1, column, text);
    }

    void setColumnWidths(std::initializer_list<int> widths, int others);
    // Cells hold markup (CellMarkup.h) and are drawn formatted.
    void setRichCells();
    // The file name the export suggests, without ".csv"; the grid's object name unless set.
    void setExportName(const QString &name) { m_exportName = name; }
    // Headers that copies and exports write where the grid shows none (column by column).
    void setExportHeaders(QStringList headers) { m_exportHeaders = std::move(headers); }
    // What a column holds in a workbook: text unless set (a count, an amount, a date).
    void setColumnKind(int column, text::CellKind kind) { m_kinds[column] = kind; }

    // The clipboard's text: the header line and the selected rows, in the order shown.
    void copySelectedRows();
    // Asks for a file name, then writes the shown rows there.
    void exportCsv();
    // Writes the header line and the shown rows to `path` as CSV, under a wait cursor; the file
    // is replaced only when the whole of it was written. Throws FileError.
    void writeCsv(const QString &path);
    // Asks for a file name, then starts writing the shown rows there as a workbook.
    void exportXlsx();
    // Starts writing the shown rows to `path` as an .xlsx workbook, behind a progress dialog that
    // holds the window until it ends; false while an export is still running.
    bool startXlsxExport(const QString &path);
    bool exportRunning() const { return m_job != nullptr; }
    // Writes the shown rows to `path` as a workbook where it is called; false when stopped.
    // Throws FileError.
    bool writeXlsx(const QString &path, const text::RowProgress &keepGoing) const;

signals:
    void cellClicked(int column, int row);
    // The current cell moved (mouse or keyboard) to this row.
    void rowSelected(int row);

private:
    void sortByHeader(int column);
    // The header shows the model's sort, and no arrow while the rows are in the order they came.
    void showSortIndicator();

    QAction *addGridAction(const char *name, const QString &text);
    // Asks where to export, starting in the user's documents folder; empty when cancelled.
    QString chooseExportFile(const QString &title, const QString &dialogName,
        const QString &filter, const QString &suffix);
    // The shown columns of the given visible rows (counted from 0), as the user reads them.
    text::TextTable shownTable(std::vector<int> rows) const;
    text::TextTable allShownRows() const;
    // The shown columns as a workbook's: the table's headers, the grid's widths, their kinds.
    std::vector<text::SheetColumn> sheetColumns(const text::TextTable &table) const;

    StringGridModel m_model;
    QString m_exportName;
    QStringList m_exportHeaders;
    std::map<int, text::CellKind> m_kinds;
    std::unique_ptr<BackgroundJob> m_job;
};
