// The report engine over 100,000 promoters staged in Tr_Promotor with the demo template:
// paging, the preview's first page at 1,000 and at 100,000 rows, and the PDF export against a
// plain loop that paints the same rows onto a QPdfWriter.
#include "BenchMain.h"
#include "ProcessMemory.h"

#include "app/ProgramFolder.h"
#include "reports/StagingRows.h"
#include "reports/engine/Export.h"
#include "reports/engine/PageExports.h"
#include "reports/engine/Report.h"
#include "reports/preview/PageView.h"
#include "reports/preview/TfPreview.h"
#include "reports/staging/RowStager.h"
#include "reports/staging/StagingConnection.h"
#include "reports/staging/StagingQuery.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// This is the full table's size; the small query reads only the first SmallRowCount rows.
constexpr int RowCount = 100000;
constexpr int SmallRowCount = 1000;

// Holds the highest resident size seen while the PDF is written, kept across all repetitions and
// read by main. It stays 0 when no sample was taken.
std::atomic<double> peakDuringExportMb { 0 };

// Stages the rows and opens both queries once, so no benchmark pays for inserting or reading them.
// main prints the memory held after this.
struct Fixture
{
    QTemporaryDir dir;
    StagingConnection ConTemp;
    std::unique_ptr<StagingQuery> all;
    std::unique_ptr<StagingQuery> small;
    report::Report engine { QStringLiteral("frxDBRep") };

    Fixture()
    {
        setProgramFolder(dir.path());
        ConTemp.CreateDbPR();
        ConTemp.connect();
        // The values below are paired with these columns by position.
        const QStringList columns = { "KodeID", "Nama", "Pemilik", "Phone", "Email", "Area",
            "Jumlah", "Free" };
        const QString areas[] = { "Bandung", "Garut", "Depok", "Bekasi", "Bogor", "Cimahi" };
        RowStager stager(ConTemp, QStringLiteral("Tr_Promotor"), columns);
        // For i = 123 the row gets Nama "P000123", Phone "08120000123", Area "Bekasi" (123 % 6 =
        // 3), Jumlah 861 (123 × 7) and Free 6 (123 % 13).
        for (int i = 0; i < RowCount; ++i) {
            const QString values[] = { "C01", QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("Promotor Nomor %1 Sejahtera").arg(i),
                QStringLiteral("0812%1").arg(i, 7, 10, QLatin1Char('0')),
                QStringLiteral("promotor%1@contoh.co.id").arg(i), areas[i % 6],
                QString::number(i * 7 % 5000), QString::number(i % 13) };
            for (int c = 0; c < columns.size(); ++c)
                stager.setText(columns[c], values[c]);
            stager.post();
        }
        // One commit follows all 100,000 posts.
        stager.commit();
        all = open(QStringLiteral("SELECT * FROM Tr_Promotor"));
        small = open(QStringLiteral("SELECT * FROM Tr_Promotor LIMIT %1").arg(SmallRowCount));
        // The templates are copied beside the built programs.
        engine.loadFromFile(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("Report/Demo.fr3")));
        // Only FrKom is given a value here; every other variable is left as it comes.
        engine.setVariableCallback([](const QString &name, QVariant &value) {
            if (name == QLatin1StringView("FrKom"))
                value = QStringLiteral("Promotor: All");
        });
    }

    // Returns an open query over the staging connection, which the fixture then owns for the rest
    // of the run.
    std::unique_ptr<StagingQuery> open(const QString &sql)
    {
        auto query = std::make_unique<StagingQuery>(ConTemp);
        query->setSql(sql);
        query->open();
        return query;
    }

    static Fixture &instance()
    {
        static Fixture f;
        return f;
    }
};

void Paging100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    // The row source is built once, so each timed iteration only prepares, paging all 100,000 rows
    // again.
    auto rows = std::make_shared<StagingRows>(*f.all);
    for (auto _ : state) {
        auto report = f.engine.prepare(rows);
        benchmark::DoNotOptimize(report->pageCount());
        state.counters["pages"] = report->pageCount();
    }
}

// From the rows to the preview's first page on screen, as the report holder does it.
void firstPage(benchmark::State &state, const StagingQuery &query)
{
    Fixture &f = Fixture::instance();
    auto rows = std::make_shared<StagingRows>(query);
    timeFirstPage(state, [&] { return f.engine.prepare(rows); });
}

void FirstPage1k(benchmark::State &state)
{
    firstPage(state, *Fixture::instance().small);
}

void FirstPage100k(benchmark::State &state)
{
    firstPage(state, *Fixture::instance().all);
}

// What any program would do without the engine: the same rows, the same font, the same number
// of rows per page, one drawText per cell.
// A find that has to read every printed text of every page, as a search for a name that is not
// there does.
void FindMiss100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    // Prepared once outside the loop, so only the search is timed.
    const auto report = f.engine.prepare(std::make_shared<StagingRows>(*f.all));
    for (auto _ : state)
        benchmark::DoNotOptimize(report->find(QStringLiteral("tidak ada"), std::nullopt));
}

// Paints the rows straight onto a PDF writer without the engine. It takes only the engine's page
// count, so both spread the rows over about as many pages.
void DirectPdfLoop100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    const StagingQuery &q = *f.all;
    const auto report = f.engine.prepare(std::make_shared<StagingRows>(q));
    // Rounds up so the pages hold every row. With 2,000 pages, (100000 + 1999) / 2000 gives 50
    // rows a page.
    const int rowsPerPage = (RowCount + report->pageCount() - 1) / report->pageCount();
    const int shown[] = { 1, 2, 3, 4, 5, 7, 8 }; // the columns the demo prints, but AutoID
    for (auto _ : state) {
        // The PDF goes to memory, so disk writes are not part of this measurement.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        // This is dots per millimetre at the writer's resolution; all positions below are given in
        // millimetres.
        const double mm = writer.logicalDpiY() / 25.4;
        for (int row = 0; row < q.rowCount(); ++row) {
            const int line = row % rowsPerPage;
            // The writer already starts on a page, so a new page is needed only at the first row
            // of each later page.
            if (line == 0 && row > 0)
                writer.newPage();
            // Rows sit 5 mm apart from 40 mm down. With 50 rows a page, the last sits at 40 + 49 ×
            // 5 = 285 mm, inside A4's 297 mm height.
            const double y = (40 + line * 5) * mm;
            double x = 10 * mm;
            for (int column : shown) {
                painter.drawText(QPointF(x, y), q.value(row, column));
                // Seven columns 26 mm apart put the last one at 10 + 6 × 26 = 166 mm from the left
                // edge.
                x += 26 * mm;
            }
        }
        // Ending the painter finishes the PDF, so the buffer's size is final only after this.
        painter.end();
        benchmark::DoNotOptimize(out.size());
    }
}

void PdfExport100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    const auto report = f.engine.prepare(std::make_shared<StagingRows>(*f.all));
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("export.pdf"));
    for (auto _ : state) {
        // Samples resident memory whenever done is a multiple of 100, keeping the larger of the
        // stored peak and the new sample.
        report::writePdf(*report, path, [](int done, int) {
            if (done % 100 == 0)
                peakDuringExportMb = std::max(peakDuringExportMb.load(), residentMb());
            return true;
        });
    }
    // Both counters come from the last export written, after the loop.
    state.counters["pages"] = report->pageCount();
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

// The same report as one Excel sheet: typed rows, groups and totals.
void XlsxExport100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    const auto report = f.engine.prepare(std::make_shared<StagingRows>(*f.all));
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("export.xlsx"));
    // Writes to the same temporary folder as the PDF, with the export options left at their
    // defaults.
    for (auto _ : state)
        report::exportReport(*report, report::ExportFormat::Xlsx, path, {});
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

} // namespace

// These benchmarks run as many iterations as the library picks, while the exports and the direct
// loop run one iteration per repetition.
BENCHMARK(Paging100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FirstPage1k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FirstPage100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FindMiss100k)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(DirectPdfLoop100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(PdfExport100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(XlsxExport100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("the demo report over %d staged promoters (first page also over %d)\n", RowCount,
        SmallRowCount);
    // Built before the runs, so staging falls outside every measurement and the memory line below
    // includes it.
    Fixture::instance();
    std::printf("resident after staging and reading the rows: %.0f MB\n", residentMb());
    const auto t = runBenchmarks(argc, argv);
    printTime(t, "Paging100k", 50);
    printTime(t, "FirstPage1k", 100);
    printTime(t, "FirstPage100k", 100, "preview first page, 100,000 rows");
    // Flat: a hundred times the rows adds less than a tenth of the first page's budget; what
    // grows is the paging, which reads the group column of every row once.
    printRatio(t, "FirstPage100k", "FirstPage1k", 3.0);
    // For example, 14 ms at 100,000 rows against 8 ms at 1,000 rows gives 6 ms of growth, within
    // 10 ms.
    if (t.count("FirstPage100k") && t.count("FirstPage1k")) {
        const double growth = t.at("FirstPage100k") - t.at("FirstPage1k");
        std::printf("growth FirstPage1k -> FirstPage100k = %6.2f ms (target <= 10 ms) %s\n", growth,
            growth <= 10 ? "ok" : "OVER");
    }
    printTime(t, "FindMiss100k", 500);
    printRatio(t, "PdfExport100k", "DirectPdfLoop100k", 1.3, "PDF export");
    printRatio(t, "XlsxExport100k", "PdfExport100k", 1.5, "report to Excel, 100,000 rows");
    // Printed only if the PDF export ran and took at least one sample.
    if (peakDuringExportMb > 0)
        std::printf("resident during the PDF export: at most %.0f MB (target < 150 MB) %s\n",
            peakDuringExportMb.load(), peakDuringExportMb < 150 ? "ok" : "OVER");
    return 0;
}
