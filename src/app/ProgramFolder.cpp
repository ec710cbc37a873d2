/*
 * Resolves where the program's own files and its writable data files live. programFolder returns
 * the path given to setProgramFolder when it is non-empty, otherwise the executable's folder, and
 * programFile and dataFile join a name onto these folders. dataFolder keeps the program folder
 * unless the marker file sits there; then it uses the per-user writable location, and falls back
 * to the program folder when that location is empty. A setProgramFolder call therefore changes
 * every later result, including the package check.
 */
#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace {
// Function-local static: built on the first call and shared by every caller. An empty value means
// no override is set.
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

bool isInstalledPackage()
{
    return QFile::exists(programFile(QString::fromLatin1(InstalledPackageMarker)));
}

QString dataFolder()
{
    if (!isInstalledPackage())
        return programFolder();
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty())
        return programFolder();
    QDir().mkpath(location); // a failure shows when a file cannot be written there
    return location;
}

QString dataFile(const QString &name)
{
    return QDir(dataFolder()).filePath(name);
}

QString defaultServerAddress()
{
    // A variable that is blank or only whitespace counts as unset, so the build's address is used.
    const QString fromEnvironment = qEnvironmentVariable("KORVAN_DEFAULT_SERVER").trimmed();
    return fromEnvironment.isEmpty() ? QStringLiteral(KORVAN_DEFAULT_SERVER) : fromEnvironment;
}

QString unwritableFilesMessage(const QString &folder, bool settingsFailed, bool stagingFailed)
{
    QStringList files, costs;
    if (settingsFailed) {
        files << QStringLiteral("BD1.ini");
        costs << QStringLiteral("pengaturan server tidak tersimpan");
    }
    if (stagingFailed) {
        files << QStringLiteral("DtTmp.mdb");
        costs << QStringLiteral("laporan tidak dapat dicetak");
    }
    // With both flags false there is nothing to tell, and the caller gets an empty string.
    if (files.isEmpty())
        return {};
    // Files and costs are appended in the same order, so with both flags set each list joins two
    // entries and the nth cost belongs to the nth file.
    return QStringLiteral("Folder program tidak dapat ditulis:\n%1\n\n%2 tidak dapat ditulis. "
                          "Program tetap berjalan, tetapi %3.")
        .arg(QDir::toNativeSeparators(folder), files.join(QStringLiteral(" dan ")),
            costs.join(QStringLiteral(" dan ")));
}
