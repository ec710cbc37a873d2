#include "reports/staging/StagingFile.h"

#include "app/ProgramFolder.h"
#include "reports/staging/Sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>

namespace {

const char *const companionSuffixes[] = { "", "-journal", "-wal", "-shm" };

// The lock that marks a staging file as in use for the whole run of its instance. The lock is held
// for the whole run, so its age says nothing; only a dead owner makes it stale.
std::unique_ptr<QLockFile> lockFor(const QString &databasePath)
{
    auto lock = std::make_unique<QLockFile>(databasePath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

bool deleteWithCompanions(const QString &databasePath)
{
    bool gone = true;
    for (const char *suffix : companionSuffixes) {
        const QString name = databasePath + QLatin1String(suffix);
        if (QFile::exists(name) && !QFile::remove(name))
            gone = false;
    }
    return gone;
}

} // namespace

StagingFile::StagingFile() = default;

StagingFile::~StagingFile()
{
    release();
}

QString StagingFile::claim()
{
    if (!m_path.isEmpty())
        return m_path;
    removeLeftovers();
    const QString shared = dataFile(QStringLiteral("DtTmp.mdb"));
    const QString own =
        dataFile(QStringLiteral("DtTmp-%1.mdb").arg(QCoreApplication::applicationPid()));
    for (const QString &path : { shared, own }) {
        auto lock = lockFor(path);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_path = path;
            return m_path;
        }
    }
    // A lock naming this very process id, left by an earlier run that had the same id, looks
    // alive: the per-process name is this instance's all the same.
    m_path = own;
    return m_path;
}

void StagingFile::removeLeftovers()
{
    static const QRegularExpression name(
        QStringLiteral(R"(^DtTmp-(\d+)\.mdb(?:-journal|-wal|-shm|\.lock)?$)"));
    const QDir folder(dataFolder());
    QSet<QString> databases;
    for (const QString &entry : folder.entryList({ QStringLiteral("DtTmp-*") }, QDir::Files)) {
        const auto match = name.match(entry);
        if (match.hasMatch()
            && match.captured(1).toLongLong() != QCoreApplication::applicationPid())
            databases.insert(
                folder.filePath(QStringLiteral("DtTmp-%1.mdb").arg(match.captured(1))));
    }
    for (const QString &path : databases) {
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue; // its instance is running
        if (!deleteWithCompanions(path))
            qCWarning(lcStaging) << "cannot remove the leftover" << path;
    }
}

bool StagingFile::deleteFiles() const
{
    return deleteWithCompanions(m_path);
}

void StagingFile::release()
{
    if (m_path.isEmpty())
        return;
    deleteFiles();
    m_lock.reset();
    m_path.clear();
}
