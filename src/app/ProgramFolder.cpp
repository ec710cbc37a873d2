#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}

void setProgramFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString defaultServerAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("KORVAN_DEFAULT_SERVER").trimmed();
    return fromEnvironment.isEmpty() ? QStringLiteral(KORVAN_DEFAULT_SERVER) : fromEnvironment;
}
