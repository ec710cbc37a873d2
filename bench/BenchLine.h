#pragma once

#include <cstdio>
#include <optional>
#include <string>

// One row of the table that `./dev bench` prints after every benchmark has run, written as a
// machine-readable line beside the benchmark's own output:
//   BENCH|what|figure|baseline|ratio|target|ok or OVER
// A figure with a baseline has a target ratio (the figure over the baseline unless `measured`
// gives it, e.g. a median of per-round ratios); one without has a target in its own unit.
inline void benchLine(const std::string &what, double value, const char *unit,
    const std::string &baseline, double baselineValue, double targetRatio,
    std::optional<double> measured = {})
{
    const double ratio = measured.value_or(value / baselineValue);
    std::printf("BENCH|%s|%.2f %s|%s %.2f %s|%.2fx|<= %.2fx|%s\n", what.c_str(), value, unit,
        baseline.c_str(), baselineValue, unit, ratio, targetRatio,
        ratio <= targetRatio ? "ok" : "OVER");
}

inline void benchLine(const std::string &what, double value, const char *unit, double target)
{
    std::printf("BENCH|%s|%.2f %s|-|-|<= %g %s|%s\n", what.c_str(), value, unit, target, unit,
        value <= target ? "ok" : "OVER");
}
