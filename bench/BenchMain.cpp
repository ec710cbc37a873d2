/*
 * Runs the registered benchmarks through a console reporter that also keeps one real time per
 * benchmark, then prints figures from that map as ratios against a baseline or as absolute times,
 * each with its BENCH row. runBenchmarks must run first, since printRatio and printTime only read
 * the map it returns. The remaining functions are round bodies shared by the benchmark programs.
 */
#include "BenchMain.h"

#include "BenchLine.h"

#include "reports/preview/PageView.h"
#include "reports/preview/TfPreview.h"

#include <QCoreApplication>

#include <rapidjson/document.h>

#include <cstdio>

namespace {

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, the "median" aggregate is kept and overwrites anything earlier.
            // Without repetitions, the first iteration run is kept instead, so a later plain run
            // does not replace it.
            if (run.aggregate_name == "median"
                || (run.run_type == Run::RT_Iteration
                    && !medians.count(run.run_name.function_name)))
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

std::map<std::string, double> runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

void printRatio(const std::map<std::string, double> &times, const std::string &what,
    const std::string &baseline, double target, const char *label)
{
    const auto a = times.find(what);
    const auto b = times.find(baseline);
    // A missing benchmark, for example one left out by a filter, prints nothing; a baseline of
    // zero or less is skipped so the ratio is never a division by zero.
    if (a == times.end() || b == times.end() || b->second <= 0)
        return;
    const double ratio = a->second / b->second;
    std::printf("ratio %-28s / %-28s = %5.2fx (target <= %.2fx) %s\n", what.c_str(),
        baseline.c_str(), ratio, target, ratio <= target ? "ok" : "OVER");
    // Medians are in the unit the benchmark reports in; all of ours report milliseconds.
    benchLine(label ? label : what, a->second, "ms", baseline, b->second, target);
}

void parseIntoDom(benchmark::State &state, const QByteArray &reply)
{
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(reply.constData(), std::size_t(reply.size()));
        benchmark::DoNotOptimize(doc.IsObject());
    }
}

QByteArray untimedCopy(benchmark::State &state, const QByteArray &reply)
{
    state.PauseTiming();
    QByteArray copy(reply.constData(), reply.size());
    state.ResumeTiming();
    return copy;
}

void printTime(const std::map<std::string, double> &times, const std::string &what, double targetMs,
    const char *label)
{
    const auto found = times.find(what);
    if (found == times.end())
        return;
    // Medians are kept in the unit the benchmark reports in; these report milliseconds.
    const double ms = found->second;
    std::printf("time  %-28s = %8.2f ms (target <= %.0f ms) %s\n", what.c_str(), ms, targetMs,
        ms <= targetMs ? "ok" : "OVER");
    benchLine(label ? label : what, ms, "ms", targetMs);
}

void timeFirstPage(benchmark::State &state,
    const std::function<std::shared_ptr<const report::PreparedReport>()> &prepare)
{
    for (auto _ : state) {
        TfPreview preview(prepare());
        preview.show();
        // Spins the event loop until the first page is drawn, with no time limit of its own.
        while (preview.pageView()->renderedPages() == 0)
            QCoreApplication::processEvents();
        // Closing and draining its events is paused, so the next round starts from a closed
        // preview.
        state.PauseTiming();
        preview.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
