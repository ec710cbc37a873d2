#include "update/UpdateInstall.h"

#include "update/UpdateStatus.h"

#include <QDir>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path pathOf(const QString &folder, const QString &name)
{
    return fs::path(QDir(folder).filePath(name).toStdU16String());
}

QString describe(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

struct Replaced
{
    fs::path target;
    fs::path backup; // empty for a file the update added
};

// Puts back what the install changed; false when a step failed, which leaves that file's old
// copy in the backup folder.
bool rollBack(const std::vector<Replaced> &done, const std::function<void(const QString &)> &log)
{
    bool restored = true;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code error;
        if (it->backup.empty())
            fs::remove(it->target, error);
        else
            fs::rename(it->backup, it->target, error);
        log(QStringLiteral("Dikembalikan: %1%2")
                .arg(QString::fromStdU16String(it->target.u16string()),
                    error ? QStringLiteral(" (gagal: %1)").arg(describe(error)) : QString()));
        restored = restored && !error;
    }
    return restored;
}

} // namespace

void installStagedFiles(const QString &stagingFolder, const QString &programFolder,
    const QStringList &names, const QString &backupFolder,
    const std::function<void(const QString &line)> &log)
{
    std::vector<Replaced> done;
    for (const QString &name : names) {
        const fs::path staged = pathOf(stagingFolder, name);
        Replaced step { pathOf(programFolder, name), {} };
        std::error_code error;
        const bool exists = fs::exists(step.target, error);
        if (!error && exists) {
            step.backup = pathOf(backupFolder, name);
            fs::create_directories(step.backup.parent_path(), error);
            if (!error)
                fs::copy_file(
                    step.target, step.backup, fs::copy_options::overwrite_existing, error);
            if (!error)
                fs::permissions(staged, fs::status(step.target).permissions(), error);
        } else if (!error) {
            fs::create_directories(step.target.parent_path(), error);
        }
        if (!error)
            fs::rename(staged, step.target, error);
        if (error) {
            const QString why = describe(error);
            log(QStringLiteral("Gagal memasang %1: %2").arg(name, why));
            if (!step.backup.empty())
                fs::remove(step.backup, error); // its target was never replaced
            const QString failed = QStringLiteral("%1 tidak dapat dipasang (%2).").arg(name, why);
            if (rollBack(done, log))
                throw UpdateError(
                    UpdateStatus::Failed, failed + QStringLiteral(" Program lama tetap utuh."));
            throw UpdateError(UpdateStatus::Failed,
                failed
                    + QStringLiteral(" Sebagian berkas lama tidak dapat dikembalikan; salinannya "
                                     "ada di %1.")
                          .arg(QDir::toNativeSeparators(backupFolder)));
        }
        log(QStringLiteral("Dipasang: %1").arg(name));
        done.push_back(std::move(step));
    }
}
