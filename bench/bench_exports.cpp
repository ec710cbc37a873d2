// The promoter list of 100,000 rows exported from its grid: the Excel workbook against the CSV
// file of the same grid, and the resident memory while the workbook is written.
#include "BenchLine.h"
#include "BenchMain.h"
#include "ProcessMemory.h"

#include "api/Replies.h"
#include "ui/StringGrid.h"

#include "Replies.h"
#include "SampleData.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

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
    QString path(const char *name) const { return QDir(dir.path()).filePath(name); }
    static GridFixture &instance()
    {
        static GridFixture f;
        return f;
    }
};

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

} // namespace

BENCHMARK(GridCsvExport100k)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(GridXlsxExport100k)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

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
    // Flat: the workbook is written row by row, so what it adds stays small whatever the rows.
    if (peakDuringXlsx > 0)
        benchLine("resident growth during the Excel export", peakDuringXlsx - residentBeforeXlsx,
            "MB", 20);
    return 0;
}
