#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace report {
class PreparedReport;
}

// Runs the registered benchmarks and keeps each one's median real time (ns), so a program can
// print its figures as ratios against a baseline measured in the same run.
std::map<std::string, double> runBenchmarks(int argc, char **argv);
// Prints the ratio of two medians and its row of the benchmark table (see BenchLine.h), which
// names the figure `label`, or `what` without one.
void printRatio(const std::map<std::string, double> &times, const std::string &what,
    const std::string &baseline, double target, const char *label = nullptr);

// The baseline of the list benchmarks: RapidJSON parsing `reply` into a DOM, each round.
void parseIntoDom(benchmark::State &state, const QByteArray &reply);
// A copy of the reply made outside the timing: the readers parse in place and take it over.
QByteArray untimedCopy(benchmark::State &state, const QByteArray &reply);
// For goals in absolute time: the median in milliseconds against its target.
void printTime(const std::map<std::string, double> &times, const std::string &what, double targetMs,
    const char *label = nullptr);
// Each round: a preview of the report `prepare` makes, timed until its first page is drawn (the
// closing is not timed).
void timeFirstPage(benchmark::State &state,
    const std::function<std::shared_ptr<const report::PreparedReport>()> &prepare);
