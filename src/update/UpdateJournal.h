#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVersionNumber>

#include <memory>
#include <optional>

class QLockFile;

// The install journal ".wupdate-journal" in the program folder: written before the first file is
// replaced, removed once the install is complete or rolled back. One left behind means an install
// was cut short, and names what the next start must put back or finish.
struct JournalEntry
{
    QString name; // relative to the program folder, "/"-separated
    QByteArray sha256; // of the new file
    bool replacesOld = false; // the old file went to the backup folder under the same name
};

struct Journal
{
    QVersionNumber version;
    QString backupFolder; // its name, a ".wupdate-backup-" folder in the program folder
    QList<JournalEntry> entries;
};

QString journalPath(const QString &programFolder);

// Written to disk (flushed) before it returns true.
bool writeJournal(const QString &programFolder, const Journal &journal, QString *error);

// The journal, or nullopt with `problem` when it cannot be trusted: the program folder may have
// been written by anyone, so every name is checked as a control file's would be.
std::optional<Journal> readJournal(const QString &programFolder, QString *problem);

// Held while this instance downloads or installs an update, or recovers one: a second instance
// in the same folder gets none (nullptr) and leaves the update's files alone. A lock left by a
// dead instance is taken over.
std::unique_ptr<QLockFile> tryUpdateLock(const QString &programFolder);
