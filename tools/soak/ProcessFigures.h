#pragma once

#include <QString>

// What the soak measures of its own process, and how much growth counts as noise.
struct ProcessFigures
{
    double residentMb = 0; // resident memory, after glibc has handed back what it only keeps
    int openHandles = 0; // open file descriptors: files, sockets, pipes
    int widgets = 0; // widgets alive: a window not deleted when it closes shows here first
};

// Reads /proc/self (Linux only).
ProcessFigures measureProcess();

// Resident memory may grow by 10 % of the first figure or 20 MB, whichever is larger (heap
// fragmentation, caches filling up); open handles by 2; widgets not at all.
bool withinNoise(const ProcessFigures &start, const ProcessFigures &end);
QString noiseThreshold();
