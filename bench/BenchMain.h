#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Runs the registered benchmarks and keeps each one's median real time (ns), so a program can
// print its figures as ratios against a baseline measured in the same run.
std::map<std::string, double> runBenchmarks(int argc, char **argv);
void printRatio(const std::map<std::string, double> &times, const std::string &what,
    const std::string &baseline, double target);
// For goals in absolute time: the median in milliseconds against its target.
void printTime(
    const std::map<std::string, double> &times, const std::string &what, double targetMs);
