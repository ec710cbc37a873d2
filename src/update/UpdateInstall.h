#pragma once

#include "update/ControlFile.h"

#include <QString>

#include <functional>

struct Journal;

using UpdateLogLine = std::function<void(const QString &line)>;

// Puts verified files into the program folder. First every staged file is hashed again and every
// target checked (a name Windows cannot hold, a path that leads out of the program folder through
// a link, a folder in the way): one that fails refuses the update before anything is replaced.
// Then the journal is written, and each file goes in by two renames on one volume: the old file
// (the running program too, as Windows requires) is moved aside into `backupFolder`, a
// ".wupdate-backup-" folder in the program folder, and the staged file, hashed once more, takes
// its place with the old file's permissions; a new file gets only the defaults, so nothing
// downloaded becomes executable. If a step fails, the journal rolls the install back and
// UpdateError (Failed or Refused) is thrown; a file that cannot be put back keeps its old copy in
// `backupFolder`, and the journal stays for the next start. `afterRename` runs after every rename
// (tests stop there as a kill would).
void installStagedFiles(const QString &stagingFolder, const QString &programFolder,
    const QList<UpdateFile> &files, const QString &backupFolder, const QVersionNumber &version,
    const UpdateLogLine &log, const std::function<void()> &afterRename = {});

// Puts back what the journal's install replaced and removes what it added; false when a file
// could not be put back (its old copy stays in the backup folder).
bool rollBackInstall(
    const QString &programFolder, const Journal &journal, const UpdateLogLine &log);

// True when every file of the journal is in place with its new content.
bool isInstallComplete(const QString &programFolder, const Journal &journal);

// Why `name` cannot be written in the program folder (its path leads out of the folder through a
// link, or a folder stands in its place); empty when it can.
QString targetProblem(const QString &programFolder, const QString &name);
