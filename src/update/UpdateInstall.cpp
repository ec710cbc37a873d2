/*
 * Moves verified staged files into the program folder, under a journal written beforehand.
 * installStagedFiles first re-checks every name, target and staged hash, then writes a journal
 * listing each file, its hash and whether it replaces an existing one. Only then does it rename
 * old files into the backup folder and staged files into place. When a file cannot be installed,
 * rollBackInstall walks that journal in reverse and undoes what was done. rollBackInstall and
 * isInstallComplete need only the program folder and a journal, so they judge the folder by what
 * the journal records.
 */
#include "update/UpdateInstall.h"

#include "update/UpdateJournal.h"
#include "update/UpdateStatus.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path is built from UTF-16, so a name keeps its characters whatever the local code page.
fs::path pathOf(const QString &folder, const QString &name)
{
    return fs::path(QDir(folder).filePath(name).toStdU16String());
}

QString describe(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

// True when `path` is a plain file (not a link) whose SHA-256 is `sha256`.
bool holds(const fs::path &path, const QByteArray &sha256)
{
    std::error_code error;
    // symlink_status does not follow links, so a link counts as not holding the file even when its
    // target matches. An error also gives false.
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return false;
    QFile file(QString::fromStdU16String(path.u16string()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be opened or read fails the check.
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) && hash.result() == sha256;
}

[[noreturn]] void refuseChanged(const QString &name)
{
    throw UpdateError(UpdateStatus::Refused,
        QStringLiteral("%1 berubah setelah diperiksa. Tidak ada berkas yang diganti.").arg(name));
}

// Every check that can refuse the update before anything changes.
void checkBeforeInstall(
    const QString &stagingFolder, const QString &programFolder, const QList<UpdateFile> &files)
{
    // targetProblem resolves paths on disk, so it runs only on a name that nameProblem accepted.
    for (const UpdateFile &file : files) {
        QString problem = nameProblem(file.name);
        if (problem.isEmpty())
            problem = targetProblem(programFolder, file.name);
        if (!problem.isEmpty())
            throw UpdateError(UpdateStatus::Refused,
                QStringLiteral("Pembaruan ditolak: %1 (%2). Tidak ada berkas yang diganti.")
                    .arg(file.name, problem));
        // The staged copy is hashed again here, since the download's verification was done on
        // bytes in transit.
        if (!holds(pathOf(stagingFolder, file.name), file.sha256))
            refuseChanged(file.name);
    }
}

// One file in: the old one aside, the new one in its place.
void replace(const fs::path &staged, const fs::path &target, const fs::path &backup,
    const std::function<void()> &afterRename, std::error_code &error)
{
    // A non-empty backup means the target exists. The staged file takes the old file's
    // permissions, and the old file is moved aside before the new one takes its name. afterRename
    // then runs once per rename: twice for a replaced file, once for an added one.
    if (!backup.empty()) {
        fs::create_directories(backup.parent_path(), error);
        if (!error)
            fs::permissions(staged, fs::status(target).permissions(), error);
        if (!error)
            fs::rename(target, backup, error);
        if (error)
            return;
        if (afterRename)
            afterRename();
    } else {
        fs::create_directories(target.parent_path(), error);
        if (error)
            return;
    }
    fs::rename(staged, target, error);
    if (!error && afterRename)
        afterRename();
}

// The folders an added file `name` needed, as far as they are empty now.
void removeEmptyFolders(fs::path file, const QString &name)
{
    // Depth is the number of "/" in the name, so "a/b/c.dll" tries b, then a. The walk stops at
    // the first folder that is not empty or not removable, and never reaches the program folder
    // itself.
    for (qsizetype depth = name.count(QLatin1Char('/')); depth > 0; --depth) {
        file = file.parent_path();
        std::error_code error;
        if (!fs::is_empty(file, error) || error || !fs::remove(file, error))
            return;
    }
}

} // namespace

QString targetProblem(const QString &programFolder, const QString &name)
{
    std::error_code error;
    // canonical needs the program folder to exist. weakly_canonical resolves links in the existing
    // part of the target and allows a missing tail, as for an added file.
    const fs::path root = fs::canonical(fs::path(programFolder.toStdU16String()), error);
    const fs::path target =
        error ? fs::path() : fs::weakly_canonical(pathOf(programFolder, name), error);
    if (error)
        return describe(error);
    // Every component of root must open target, and target must have at least one more. Through a
    // link, a target resolving to another folder fails the first test, and one resolving to the
    // root itself fails the second.
    const auto [rootEnd, inTarget] =
        std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootEnd != root.end() || inTarget == target.end())
        return QStringLiteral("lewat tautan keluar dari folder program");
    // A folder already at that path cannot be replaced by a file.
    if (fs::is_directory(fs::symlink_status(pathOf(programFolder, name), error)))
        return QStringLiteral("sudah ada folder dengan nama itu");
    return {};
}

// Undoes entries in reverse install order. A replaced file is renamed back from the backup. An
// added file is removed only while it still holds the new hash, so a file never moved in, or
// changed since, is left alone. Each failure is logged and later entries are still tried; the
// result is false if any step failed.
bool rollBackInstall(const QString &programFolder, const Journal &journal, const UpdateLogLine &log)
{
    const QString backupFolder = QDir(programFolder).filePath(journal.backupFolder);
    bool restored = true;
    for (auto it = journal.entries.crbegin(); it != journal.entries.crend(); ++it) {
        const fs::path target = pathOf(programFolder, it->name);
        const fs::path backup = pathOf(backupFolder, it->name);
        std::error_code error;
        if (it->replacesOld) {
            if (!fs::exists(fs::symlink_status(backup, error)))
                continue; // never moved aside, or put back already
            fs::rename(backup, target, error);
        } else if (holds(target, it->sha256)) {
            fs::remove(target, error);
            removeEmptyFolders(target, it->name);
        } else {
            continue;
        }
        log(QStringLiteral("Dikembalikan: %1%2")
                .arg(it->name,
                    error ? QStringLiteral(" (gagal: %1)").arg(describe(error)) : QString()));
        // Entries that were skipped do not affect the result.
        restored = restored && !error;
    }
    return restored;
}

// True only when every listed file holds its journal hash; an empty journal counts as complete.
bool isInstallComplete(const QString &programFolder, const Journal &journal)
{
    return std::all_of(
        journal.entries.begin(), journal.entries.end(), [&](const JournalEntry &entry) {
            return holds(pathOf(programFolder, entry.name), entry.sha256);
        });
}

void installStagedFiles(const QString &stagingFolder, const QString &programFolder,
    const QList<UpdateFile> &files, const QString &backupFolder, const QVersionNumber &version,
    const UpdateLogLine &log, const std::function<void()> &afterRename)
{
    // Every refusal that needs no change on disk happens before the journal exists.
    checkBeforeInstall(stagingFolder, programFolder, files);
    Journal journal { version, QFileInfo(backupFolder).fileName(), {} };
    for (const UpdateFile &file : files) {
        std::error_code error;
        // Whether the target exists now decides, for that entry, whether it gets a backup or is
        // later removed by rollback.
        const bool exists = fs::exists(fs::symlink_status(pathOf(programFolder, file.name), error));
        journal.entries.append({ file.name, file.sha256, exists });
    }
    QString why;
    // The journal is on disk before the first rename, so an install cut short leaves a record of
    // what to undo.
    if (!writeJournal(programFolder, journal, &why))
        throw UpdateError(UpdateStatus::Failed,
            QStringLiteral(
                "Jurnal pembaruan tidak dapat ditulis (%1). Tidak ada berkas yang diganti.")
                .arg(why));

    for (const JournalEntry &entry : std::as_const(journal.entries)) {
        const fs::path staged = pathOf(stagingFolder, entry.name);
        std::error_code error;
        bool changed = false;
        // The staged file is hashed once more just before moving it. A mismatch is reported as
        // Refused, while a rename error is reported as Failed.
        if (!holds(staged, entry.sha256))
            changed = true;
        else
            replace(staged, pathOf(programFolder, entry.name),
                entry.replacesOld ? pathOf(backupFolder, entry.name) : fs::path(), afterRename,
                error);
        if (!changed && !error) {
            log(QStringLiteral("Dipasang: %1").arg(entry.name));
            continue;
        }
        const QString failed = changed
            ? QStringLiteral("%1 berubah setelah diperiksa.").arg(entry.name)
            : QStringLiteral("%1 tidak dapat dipasang (%2).").arg(entry.name, describe(error));
        log(QStringLiteral("Gagal memasang: ") + failed);
        const UpdateStatus status = changed ? UpdateStatus::Refused : UpdateStatus::Failed;
        // When rollback cannot restore everything, the journal stays and the message names the
        // backup folder. After a full rollback the journal is removed.
        if (!rollBackInstall(programFolder, journal, log))
            throw UpdateError(status,
                failed
                    + QStringLiteral(" Sebagian berkas lama tidak dapat dikembalikan; salinannya "
                                     "ada di %1.")
                          .arg(QDir::toNativeSeparators(backupFolder)));
        QFile::remove(journalPath(programFolder));
        throw UpdateError(status, failed + QStringLiteral(" Program lama tetap utuh."));
    }
    // Success removes only the journal; the backup folder is not touched here.
    QFile::remove(journalPath(programFolder));
}
