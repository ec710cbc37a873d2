// The 100,000-promoter branch: reading the reply into rows and the grid, narrow-down and sort,
// each against a baseline measured in the same run.
#include "BenchMain.h"

#include "api/Replies.h"
#include "ui/StringGridModel.h"

#include "Replies.h"
#include "SampleData.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const QByteArray &reply()
{
    static const QByteArray bytes = [] {
        const auto state = devdata::makeSampleState(100000, devdata::localToday());
        const std::string json = devdata::promotersReply(state, "C01");
        return QByteArray(json.data(), qsizetype(json.size()));
    }();
    return bytes;
}

void RapidJsonDom(benchmark::State &state)
{
    parseIntoDom(state, reply());
}

// The transport hands the body over; the reader parses it in place, so each round gets a copy
// made outside the timing.
void ReplyToRows(benchmark::State &state)
{
    for (auto _ : state) {
        api::ListResult list = api::readPromoters(untimedCopy(state, reply()));
        benchmark::DoNotOptimize(list.rows.rowCount());
        state.counters["rows_memory_x_reply"] =
            double(list.rows.memoryUsage()) / double(reply().size());
    }
}

void ReplyToGridModel(benchmark::State &state)
{
    StringGridModel model({ "Kode ID", "Nama", "Area" }, api::promoter::Count);
    for (auto _ : state) {
        model.setRows(api::readPromoters(untimedCopy(state, reply())).rows);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

struct GridFixture
{
    StringGridModel model { { "Kode ID", "Nama", "Area" }, api::promoter::Count };
    std::vector<QString> names;
    GridFixture()
    {
        model.setRows(api::readPromoters(QByteArray(reply().constData(), reply().size())).rows);
        for (int r = 0; r < model.rows().rowCount(); ++r)
            names.push_back(model.rows().cell(r, api::promoter::Nama));
    }
    static GridFixture &instance()
    {
        static GridFixture f;
        return f;
    }
};

// The floor for a keystroke: a plain loop over the same names, decoded in advance.
void BareScan(benchmark::State &state)
{
    auto &f = GridFixture::instance();
    for (auto _ : state) {
        int hits = 0;
        for (const QString &name : f.names)
            hits += name.contains(QLatin1String("sit"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(hits);
    }
}

void NarrowDownKeystroke(benchmark::State &state)
{
    auto &f = GridFixture::instance();
    f.model.narrowDown(
        api::promoter::Nama, QStringLiteral("s")); // the first letter builds the index
    for (auto _ : state) {
        f.model.narrowDown(api::promoter::Nama, QStringLiteral("sit"));
        benchmark::DoNotOptimize(f.model.rowCount());
    }
    f.model.narrowDown(api::promoter::Nama, QString());
}

void NarrowDownFirstLetter(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        StringGridModel model({ "Kode ID", "Nama", "Area" }, api::promoter::Count);
        model.setRows(GridFixture::instance().model.rows());
        state.ResumeTiming();
        model.narrowDown(api::promoter::Nama, QStringLiteral("s"));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void HeaderClickSort(benchmark::State &state)
{
    auto &f = GridFixture::instance();
    bool ascending = true;
    for (auto _ : state) {
        f.model.sortBy(api::promoter::Nama, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    // After a filter and a sort on the name, the index of that column is part of the grid.
    state.counters["grid_memory_x_reply"] = double(f.model.memoryUsage()) / double(reply().size());
}

} // namespace

// A write-back looks its row up by code and writes it: the last promoter is the longest search.
// It has a keystroke's budget, though it runs once per save.
void FindRowByCode(benchmark::State &state)
{
    auto &f = GridFixture::instance();
    const QString last = f.model.rows().cell(f.model.rows().rowCount() - 1, api::promoter::KodeID);
    for (auto _ : state) {
        const int row = f.model.findRow(api::promoter::KodeID, last);
        f.model.setRowValue(row, api::promoter::Phone, QStringLiteral("0800"));
        benchmark::DoNotOptimize(row);
    }
}

BENCHMARK(RapidJsonDom)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ReplyToRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ReplyToGridModel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BareScan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(NarrowDownKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(NarrowDownFirstLetter)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(HeaderClickSort)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FindRowByCode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("reply: %.1f MB, 100,000 promoters\n", reply().size() / 1e6);
    const auto t = runBenchmarks(argc, argv);
    printRatio(t, "ReplyToRows", "RapidJsonDom", 1.2, "list reading, 100,000 promoters");
    printRatio(t, "ReplyToGridModel", "RapidJsonDom", 1.2, "list into the grid model");
    printRatio(t, "NarrowDownKeystroke", "BareScan", 5.0, "filter, one keystroke");
    printRatio(t, "FindRowByCode", "BareScan", 5.0, "write-back lookup");
    printTime(t, "HeaderClickSort", 100, "sort, header click");
    if (t.count("NarrowDownKeystroke"))
        std::printf("keystroke %.1f ms (target <= max(30 ms, 5x bare scan)), first letter %.1f ms, "
                    "sort %.1f ms (target <= 100 ms)\n",
            t.at("NarrowDownKeystroke"), t.at("NarrowDownFirstLetter"), t.at("HeaderClickSort"));
    if (t.count("FindRowByCode"))
        std::printf("write-back of the last promoter %.1f ms\n", t.at("FindRowByCode"));
    return 0;
}
