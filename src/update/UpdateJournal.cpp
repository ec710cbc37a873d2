/*
 * Writes and reads the install journal as plain lines: a header, "version=", "backup=" with the
 * backup folder's name, then one "replace=" or "add=" line per file with its hex SHA-256 and its
 * name. writeJournal replaces the whole file in one step, and readJournal accepts only that exact
 * shape, rejecting every line that strays from it. tryUpdateLock hands out the folder-wide lock
 * that keeps two instances from working on the same update files.
 */
#include "update/UpdateJournal.h"

#include "update/ControlFile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr auto Header = "korvan-update-journal 1";
// 1 MiB; the size is checked before readAll, so an oversized journal is refused without being
// loaded into memory.
constexpr qint64 LargestJournal = 1 << 20;

} // namespace

QString journalPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral(".wupdate-journal"));
}

bool writeJournal(const QString &programFolder, const Journal &journal, QString *error)
{
    // For example, a journal of two files reads "korvan-update-journal 1", "version=2.3",
    // "backup=.wupdate-backup-Ab12Cd", then "replace=<64 hex> app.exe" and "add=<64 hex>
    // lib/new.dll", each ending in a newline.
    QByteArray text = QByteArray(Header) + '\n';
    text += "version=" + journal.version.toString().toUtf8() + '\n';
    text += "backup=" + journal.backupFolder.toUtf8() + '\n';
    for (const JournalEntry &entry : journal.entries)
        text += QByteArray(entry.replacesOld ? "replace=" : "add=") + entry.sha256.toHex() + ' '
            + entry.name.toUtf8() + '\n';
    QSaveFile file(journalPath(programFolder));
    // QSaveFile writes to a temporary file and renames it over the journal only on commit(), so a
    // reader sees the old journal or the whole new one. A short write also counts as a failure.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

std::optional<Journal> readJournal(const QString &programFolder, QString *problem)
{
    QFile file(journalPath(programFolder));
    // A missing journal, an unreadable one and one larger than LargestJournal all give the same
    // problem.
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestJournal) {
        *problem = QStringLiteral("jurnal pembaruan tidak dapat dibaca");
        return std::nullopt;
    }
    // One path component only: no "/" or ".." can send a roll-back to a folder outside the program
    // folder.
    static const QRegularExpression backupName(
        QStringLiteral(R"(^\.wupdate-backup-[A-Za-z0-9]+$)"));
    // Exactly 64 lowercase hex digits (32 bytes) and a single space. The name is everything after
    // that space, and it is checked again by isSafeUpdatePath below.
    static const QRegularExpression entryLine(
        QStringLiteral(R"(^(replace|add)=([0-9a-f]{64}) (.+)$)"));
    // A journal ending in a newline splits into one final empty element; the loop below accepts
    // that one and no other empty line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Journal journal;
    // The three header lines must all be present and well-formed before any entry is read; a bad
    // version or backup name invalidates the whole journal.
    bool valid = lines.size() >= 3 && lines[0] == QLatin1String(Header)
        && lines[1].startsWith(QLatin1String("version="))
        && versionProblem(lines[1].mid(8)).isEmpty()
        && lines[2].startsWith(QLatin1String("backup="))
        && backupName.match(lines[2].mid(7)).hasMatch();
    if (valid) {
        journal.version = QVersionNumber::fromString(lines[1].mid(8));
        journal.backupFolder = lines[2].mid(7);
    }
    for (qsizetype i = 3; valid && i < lines.size(); ++i) {
        // Only the very last element may be empty. An empty line anywhere else fails the "(.+)" of
        // entryLine and makes the journal invalid.
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        const auto match = entryLine.match(lines[i]);
        valid = match.hasMatch() && isSafeUpdatePath(match.captured(3));
        if (valid)
            journal.entries.append(
                { match.captured(3), QByteArray::fromHex(match.captured(2).toLatin1()),
                    match.captured(1) == QLatin1String("replace") });
    }
    // A journal without entries is refused like a damaged one, because it names nothing to finish
    // or put back.
    if (!valid || journal.entries.isEmpty()) {
        *problem = QStringLiteral("jurnal pembaruan rusak");
        return std::nullopt;
    }
    return journal;
}

std::unique_ptr<QLockFile> tryUpdateLock(const QString &programFolder)
{
    auto lock =
        std::make_unique<QLockFile>(QDir(programFolder).filePath(QStringLiteral(".wupdate.lock")));
    // Held for as long as a download or an install runs, so only a dead owner makes it stale.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: an instance that finds the lock held gets nullptr at once.
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}
