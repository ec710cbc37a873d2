#pragma once

#include <QString>
#include <QVersionNumber>

#include <cstdint>

// The program's file version: four numbers set by the build (and written into the Windows version
// resource from the same setting).
struct BuildInfo
{
    std::uint16_t major;
    std::uint16_t minor;
    std::uint16_t release;
    std::uint16_t build;
};
BuildInfo GetBuildInfo();

// "major.minor.release", as the header shows it after "Ver. ".
QString kfVersionInfo();
// All four numbers, as updates compare them.
QVersionNumber programVersion();
