// The view windows' big lists: a balance list of 100,000 vouchers from reply bytes to a filled
// grid against RapidJSON's DOM parse of the same reply, and the CSV export of 100,000 rows.
#include "BenchMain.h"

#include "api/Replies.h"
#include "ui/StringGrid.h"
#include "vouchers/BalanceWindow.h"

#include "Replies.h"
#include "SampleData.h"

#include <QApplication>
#include <QTemporaryDir>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

namespace {

// The voucher count behind the DataV list, the promoter sample state and the row count printed for
// each export and for the sort.
constexpr int Vouchers = 100000;

// {"DataF":[...a few...],"DataV":[100,000 vouchers]}, dated over a year as the server writes them.
const QByteArray &vouchersReply()
{
    // A function-local static, so the 100 DataF vouchers and the large DataV list are written
    // once, on the first call, and every later benchmark and main reuse the same bytes.
    static const QByteArray bytes = [] {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        auto voucher = [&](const char *prefix, int serial) {
            char date[16], id[32];
            // Month and day cycle with the serial: serial 13 gives month 13 % 12 + 1 = 2 and day
            // 13 % 28 + 1 = 14, so "2024-02-14"; a day of at most 28 keeps every date valid in any
            // month.
            std::snprintf(date, sizeof date, "2024-%02d-%02d", serial % 12 + 1, serial % 28 + 1);
            std::snprintf(id, sizeof id, "%sC01-%06d", prefix, serial);
            writer.StartObject();
            writer.Key("Tanggal");
            writer.String(date);
            writer.Key("VoucherID");
            writer.String(id);
            writer.EndObject();
        };
        writer.StartObject();
        writer.Key("DataF");
        writer.StartArray();
        for (int i = 0; i < 100; ++i)
            voucher("F", i);
        writer.EndArray();
        writer.Key("DataV");
        writer.StartArray();
        for (int i = 0; i < Vouchers; ++i)
            voucher("V", i);
        writer.EndArray();
        writer.EndObject();
        // The bytes are copied out while the buffer still exists, since the StringBuffer goes away
        // when the lambda returns.
        return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
    }();
    return bytes;
}

const QByteArray &promotersReply()
{
    // Built once, like the voucher reply, from a sample state of Vouchers entries and read as
    // branch "C01".
    static const QByteArray bytes = [] {
        const auto state = devdata::makeSampleState(Vouchers, devdata::localToday());
        const std::string json = devdata::promotersReply(state, "C01");
        return QByteArray(json.data(), qsizetype(json.size()));
    }();
    return bytes;
}

StringGrid &voucherGrid()
{
    // One grid shared by ReplyToBalanceGrid, ExportVoucherCsv and SortByDate; each of them
    // replaces its rows with setRows before use, so no benchmark depends on what another left
    // behind.
    static StringGrid grid({ "No. ", "Tanggal", "Voucher ID" }, api::held::Count);
    // The comma expression runs setVoucherColumns only when the static is first initialised, not
    // on every call.
    static const bool columns = (setVoucherColumns(grid.grid()), true);
    Q_UNUSED(columns);
    return grid;
}

void RapidJsonDom(benchmark::State &state)
{
    parseIntoDom(state, vouchersReply());
}

// What the balance window does with the reply: read both lists, fill the grids.
void ReplyToBalanceGrid(benchmark::State &state)
{
    // Static, so the grid is built once and not inside any timed region; it is filled by setRows
    // alone, without the setVoucherColumns step the paid grid gets.
    static StringGrid free({ "No. ", "Tanggal", "Voucher ID" }, api::held::Count);
    StringGrid &paid = voucherGrid();
    for (auto _ : state) {
        // Each iteration reads its own copy of the reply, so the shared static bytes are never
        // moved from.
        api::HeldVouchers held = api::readVouchersHeld(untimedCopy(state, vouchersReply()));
        free.grid().setRows(std::move(held.free));
        paid.grid().setRows(std::move(held.paid));
        // Reading the row count keeps the filled grid observable, so the work done to fill it
        // cannot be optimised away.
        benchmark::DoNotOptimize(paid.dataRowCount());
    }
}

void ExportCsv(benchmark::State &state, StringGrid &grid)
{
    // Every iteration writes the same path, overwriting the previous file; the folder and the file
    // are removed when the benchmark ends.
    QTemporaryDir folder;
    for (auto _ : state)
        grid.writeCsv(folder.filePath("list.csv"));
    state.counters["rows"] = grid.dataRowCount();
}

void ExportVoucherCsv(benchmark::State &state)
{
    StringGrid &grid = voucherGrid();
    grid.grid().setRows(api::readVouchersHeld(vouchersReply()).paid);
    ExportCsv(state, grid);
}

void ExportPromoterCsv(benchmark::State &state)
{
    // Thirteen headers, of which only the first three are named; the column count is passed
    // separately as api::promoter::Count.
    StringGrid grid({ "Kode ID", "Nama", "Area", {}, {}, {}, {}, {}, {}, {}, {}, {}, {} },
        api::promoter::Count);
    grid.grid().setRows(api::readPromoters(promotersReply()).rows);
    ExportCsv(state, grid);
}

// The first click on the date header folds every shown date once.
void SortByDate(benchmark::State &state)
{
    for (auto _ : state) {
        // Refilling happens with timing paused, so each timed sort starts from the unsorted list
        // rather than one an earlier iteration already sorted.
        state.PauseTiming();
        StringGrid &grid = voucherGrid();
        grid.grid().setRows(api::readVouchersHeld(vouchersReply()).paid);
        state.ResumeTiming();
        // Column 1 is "Tanggal" in the grid's headers.
        grid.grid().sortBy(1, Qt::DescendingOrder);
    }
}

} // namespace

BENCHMARK(RapidJsonDom)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(ReplyToBalanceGrid)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();
BENCHMARK(ExportVoucherCsv)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(ExportPromoterCsv)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(SortByDate)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the environment already chooses one, so the grids can be
    // built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // For example, 4,500,000 reply bytes print as "4.5 MB".
    std::printf("reply: %.1f MB, %d vouchers\n", vouchersReply().size() / 1e6, Vouchers);
    const auto t = runBenchmarks(argc, argv);
    printRatio(t, "ReplyToBalanceGrid", "RapidJsonDom", 1.2, "balance list");
    for (const char *name : { "ExportVoucherCsv", "ExportPromoterCsv", "SortByDate" }) {
        // Names absent from the results are skipped rather than looked up with at.
        if (t.count(name))
            std::printf("%s: %.0f ms for %d rows\n", name, t.at(name), Vouchers);
    }
    return 0;
}
