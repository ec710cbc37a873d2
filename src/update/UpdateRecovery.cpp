/*
 * Runs start-up recovery under the update lock. If a journal exists, recover() either leaves
 * everything alone when the journal cannot be trusted, or removes the journal when the install is
 * complete, or rolls the install back. After that, removeLeftovers deletes every other
 * ".wupdate-*" entry in the program folder, sparing the journal and any backup folder that
 * recover() marked as still needed through `keep`. When `keep` is "*", nothing is removed at all.
 */
#include "update/UpdateRecovery.h"

#include "app/ProgramFolder.h"
#include "update/UpdateInstall.h"
#include "update/UpdateJournal.h"
#include "update/UpdateLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

// Staging and backup folders, and probes, of runs that ended without removing them; `keep` is a
// backup folder a journal still needs.
void removeLeftovers(const QString &folder, const QString &keep)
{
    // The ".wupdate-*" names start with a dot, so QDir::Hidden is needed to list them.
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral(".wupdate-*") },
             QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // The journal is never removed here: recover() removes it itself, and only once the
        // install is finished or fully rolled back.
        if (name == keep || name == QLatin1String(".wupdate-journal"))
            continue;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        // A link to a folder is removed as a link, so nothing it points to gets deleted.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                               : QFile::remove(path);
        // Only successful removals are logged; an entry that cannot be removed is simply tried
        // again on the next start.
        if (removed)
            logUpdateStep(QStringLiteral("Sisa pembaruan sebelumnya dihapus: %1").arg(name));
    }
}

// What the journal's install comes to; `keep` is set when its backup folder is still needed.
QString recover(const QString &folder, QString *keep)
{
    QString problem;
    const auto journal = readJournal(folder, &problem);
    if (journal) {
        for (const JournalEntry &entry : journal->entries) {
            // The first entry whose target is problematic sets the problem; later entries leave it
            // unchanged.
            if (problem.isEmpty() && !targetProblem(folder, entry.name).isEmpty())
                problem = QStringLiteral("jurnal pembaruan menunjuk ke luar folder program");
        }
    }
    // The problem comes either from readJournal or from a target check. In both cases the journal,
    // the backups and the files it names are left exactly as they are.
    if (!problem.isEmpty()) {
        // Nothing it names is touched; its backups may hold the only old copies.
        *keep = QStringLiteral("*");
        logUpdateStep(QStringLiteral("Pemasangan terputus ditemukan, tetapi %1").arg(problem));
        return QStringLiteral("Pemasangan pembaruan sebelumnya terputus, tetapi %1. Periksa folder "
                              "program %2.")
            .arg(problem, QDir::toNativeSeparators(folder));
    }
    // The journal is present here: a failed readJournal always fills `problem` and returns above.
    const QString version = journal->version.toString();
    logUpdateStep(QStringLiteral("Pemasangan versi %1 terputus; dipulihkan saat program dibuka")
                      .arg(version));
    // When every new file is already in place, the journal goes. `keep` stays empty, so the backup
    // folder is removed with the other leftovers.
    if (isInstallComplete(folder, *journal)) {
        QFile::remove(journalPath(folder));
        logUpdateStep(QStringLiteral(
            "Semua berkas versi %1 sudah terpasang dan sesuai; pemasangan diselesaikan")
                          .arg(version));
        return QStringLiteral("Pemasangan versi %1 sempat terputus dan sudah diselesaikan.")
            .arg(version);
    }
    // A partial roll-back keeps both the journal and its backup folder, so the next start tries
    // again and the old copies stay available.
    if (!rollBackInstall(folder, *journal, logUpdateStep)) {
        *keep = journal->backupFolder;
        logUpdateStep(QStringLiteral("Sebagian berkas lama tidak dapat dikembalikan"));
        return QStringLiteral(
            "Pemasangan versi %1 sempat terputus. Sebagian berkas lama tidak dapat "
            "dikembalikan; salinannya ada di %2.")
            .arg(version, QDir::toNativeSeparators(QDir(folder).filePath(journal->backupFolder)));
    }
    // The journal is removed only after every file was put back.
    QFile::remove(journalPath(folder));
    logUpdateStep(
        QStringLiteral("Pemasangan versi %1 dibatalkan; program lama dikembalikan").arg(version));
    return QStringLiteral("Pemasangan versi %1 sempat terputus dan sudah dibatalkan; program lama "
                          "dipakai.")
        .arg(version);
}

} // namespace

QString recoverInterruptedUpdate()
{
    // An installed package updates through its package manager, so nothing here applies and
    // nothing is touched.
    if (isInstalledPackage())
        return {};
    const QString folder = programFolder();
    const auto lock = tryUpdateLock(folder);
    // Another instance holds the lock, and the staging or backup folders may be its own, so even
    // leftovers stay.
    if (!lock)
        return {};
    QString keep, message;
    if (QFile::exists(journalPath(folder)))
        message = recover(folder, &keep);
    // Leftovers are cleared even when no journal exists.
    if (keep != QLatin1String("*"))
        removeLeftovers(folder, keep);
    return message;
}
