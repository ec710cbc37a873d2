/*
 * Turns the build's four version numbers into the display string and the comparable version.
 */
#include "app/Version.h"

BuildInfo GetBuildInfo()
{
    return { KORVAN_VERSION_MAJOR, KORVAN_VERSION_MINOR, KORVAN_VERSION_PATCH,
        KORVAN_VERSION_TWEAK };
}

QString kfVersionInfo()
{
    const BuildInfo v = GetBuildInfo();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.release);
}

QVersionNumber programVersion()
{
    const BuildInfo v = GetBuildInfo();
    return QVersionNumber({ v.major, v.minor, v.release, v.build });
}
