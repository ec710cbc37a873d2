/*
 * Measures the soak's own process and judges whether growth between two such measurements is
 * noise. measureProcess trims the heap and then reads resident memory, the entries of
 * /proc/self/fd and the number of live Qt widgets.
 */
#include "ProcessFigures.h"

#include "ProcessMemory.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include <malloc.h>

namespace {

constexpr double GrowthShare = 0.10;
constexpr double GrowthFloorMb = 20;
constexpr int HandleGrowth = 2;

// Returns -1 when /proc/self/fd cannot be listed.
int openHandles()
{
    std::error_code error;
    const std::filesystem::directory_iterator fds("/proc/self/fd", error);
    if (error)
        return -1;
    // Less one: the descriptor the listing itself holds open.
    return int(std::distance(fds, std::filesystem::directory_iterator())) - 1;
}

} // namespace

ProcessFigures measureProcess()
{
    malloc_trim(0);
    return { residentMb(), openHandles(), int(QApplication::allWidgets().size()) };
}

bool withinNoise(const ProcessFigures &start, const ProcessFigures &end)
{
    // At 150 MB the share is 15 MB, below the 20 MB floor, so 20 MB are allowed; at 400 MB, 40 MB
    // are allowed.
    const double allowedMb = std::max(start.residentMb * GrowthShare, GrowthFloorMb);
    return end.residentMb - start.residentMb <= allowedMb
        && end.openHandles - start.openHandles <= HandleGrowth && end.widgets <= start.widgets;
}

QString noiseThreshold()
{
    return QStringLiteral("RSS growth <= max(%1 %, %2 MB), handles +%3, widgets +0")
        .arg(GrowthShare * 100)
        .arg(GrowthFloorMb)
        .arg(HandleGrowth);
}
