#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Puts verified files into the program folder. Every target that exists is first copied into
// `backupFolder`, then the staged file replaces it in one rename (same volume, so a reader sees
// the old file or the new one, never half of one). If a step fails half-way, every file already
// replaced is restored from its backup and every file added is removed again, and UpdateError
// (Failed) is thrown. A file that cannot be put back keeps its old copy in `backupFolder`, and the
// error says so. A replaced file keeps the permissions of the file it replaces; a new file
// gets none beyond the defaults, so nothing downloaded becomes executable.
void installStagedFiles(const QString &stagingFolder, const QString &programFolder,
    const QStringList &names, const QString &backupFolder,
    const std::function<void(const QString &line)> &log);
