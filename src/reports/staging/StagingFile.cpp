#include "reports/staging/StagingFile.h"

#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

StagingFile::StagingFile() = default;

StagingFile::~StagingFile()
{
    release();
}

QString StagingFile::claim()
{
    if (!m_path.isEmpty())
        return m_path;
    const QString shared = dataFile(QStringLiteral("DtTmp.mdb"));
    auto lock = std::make_unique<QLockFile>(shared + QStringLiteral(".lock"));
    // The lock is held for the whole run, so its age says nothing; only a dead owner makes it
    // stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_path = shared;
    } else {
        m_path =
            dataFile(QStringLiteral("DtTmp-%1.mdb").arg(QCoreApplication::applicationPid()));
    }
    return m_path;
}

bool StagingFile::deleteFiles() const
{
    bool gone = true;
    for (const char *suffix : { "", "-journal", "-wal", "-shm" }) {
        const QString name = m_path + QLatin1String(suffix);
        if (QFile::exists(name) && !QFile::remove(name))
            gone = false;
    }
    return gone;
}

void StagingFile::release()
{
    if (m_path.isEmpty())
        return;
    deleteFiles();
    m_lock.reset();
    m_path.clear();
}
