// The promoter list of 100,000 rows exported from its grid: the Excel workbook against the CSV
// file of the same grid and against libxlsxwriter alone writing the same texts, and the resident
// memory while the workbook is written.
#include "BenchLine.h"
#include "BenchMain.h"
#include "ProcessMemory.h"

#include "api/Replies.h"
#include "ui/StringGrid.h"

#include "Replies.h"
#include "SampleData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int RowCount = 100000;

double residentBeforeXlsx = 0;
double peakDuringXlsx = 0;

// The main window's promoter grid, filled from the sample branch's reply.
struct GridFixture
{
    QTemporaryDir dir;
    StringGrid grid { { "Kode ID", "Nama", "Area", {}, {}, {}, {}, {}, {}, {}, {}, {}, {} },
        api::promoter::Count };
    GridFixture()
    {
        const auto state = devdata::makeSampleState(RowCount, devdata::localToday());
        const std::string json = devdata::promotersReply(state, "C01");
        grid.setExportHeaders(api::promoterMembers());
        grid.setColumnWidths({ 107, 155, 114 }, 64);
        grid.grid().setRows(
            api::readPromoters(QByteArray(json.data(), qsizetype(json.size()))).rows);
    }
    // The shown texts as UTF-8, row by row, for the library's own floor.
    const std::vector<QByteArray> &utf8Cells()
    {
        if (cells.empty()) {
            for (int r = 0; r < grid.dataRowCount(); ++r) {
                for (int c = 0; c < grid.grid().columnCount(); ++c)
                    cells.push_back(grid.grid().shownText(r, c).toUtf8());
            }
        }
        return cells;
    }
    QString path(const char *name) const { return QDir(dir.path()).filePath(name); }

    std::vector<QByteArray> cells;
    // Made on first use and dropped before the application: a widget must not outlive it.
    static std::unique_ptr<GridFixture> made;
    static GridFixture &instance()
    {
        if (!made)
            made = std::make_unique<GridFixture>();
        return *made;
    }
};
std::unique_ptr<GridFixture> GridFixture::made;

void GridCsvExport100k(benchmark::State &state)
{
    GridFixture &f = GridFixture::instance();
    for (auto _ : state)
        f.grid.writeCsv(f.path("promotor.csv"));
}

void GridXlsxExport100k(benchmark::State &state)
{
    GridFixture &f = GridFixture::instance();
    residentBeforeXlsx = residentMb();
    for (auto _ : state) {
        f.grid.writeXlsx(f.path("promotor.xlsx"), [](int, int) {
            peakDuringXlsx = std::max(peakDuringXlsx, residentMb());
            return true;
        });
    }
}

// The floor: libxlsxwriter in constant-memory mode writing the same texts, converted beforehand.
void BareLibxlsxwriter100k(benchmark::State &state)
{
    GridFixture &f = GridFixture::instance();
    const std::vector<QByteArray> &cells = f.utf8Cells();
    const int columns = f.grid.grid().columnCount();
    const QByteArray path = QFile::encodeName(f.path("bare.xlsx"));
    for (auto _ : state) {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].isEmpty())
                worksheet_write_string(sheet, lxw_row_t(i / std::size_t(columns) + 1),
                    lxw_col_t(i % std::size_t(columns)), cells[i].constData(), nullptr);
        }
        workbook_close(workbook);
    }
}

} // namespace

// The workbook first: its memory is measured before the other rounds have grown the heap.
BENCHMARK(GridXlsxExport100k)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BareLibxlsxwriter100k)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(GridCsvExport100k)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("the promoter grid with %d rows, exported to CSV and to Excel\n", RowCount);
    GridFixture::instance();
    const auto t = runBenchmarks(argc, argv);
    printRatio(t, "GridXlsxExport100k", "GridCsvExport100k", 3.0,
        "Excel export, 100,000 promoters");
    // What the CSV target cannot see: most of the time is the library's XML and deflate, which
    // any constant-memory workbook pays.
    printRatio(t, "GridXlsxExport100k", "BareLibxlsxwriter100k", 1.2,
        "Excel export against libxlsxwriter alone");
    printRatio(t, "BareLibxlsxwriter100k", "GridCsvExport100k", 3.0,
        "libxlsxwriter alone against the CSV export");
    // Flat: the workbook is written row by row, so what it adds stays small whatever the rows.
    if (peakDuringXlsx > 0)
        benchLine("resident growth during the Excel export", peakDuringXlsx - residentBeforeXlsx,
            "MB", 20);
    GridFixture::made.reset();
    return 0;
}
