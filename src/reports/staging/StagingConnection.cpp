#include "reports/staging/StagingConnection.h"

#include "net/Errors.h"
#include "reports/staging/TDataBase.h"

#include <QFile>

bool StagingConnection::CreateDbPR()
{
    disconnect();
    const QString fileName = m_file.claim();
    if (!m_file.deleteFiles()) {
        qCWarning(lcStaging) << "cannot replace" << fileName;
        return false;
    }
    try {
        TDataBase DB;
        DB.CreateDbX(fileName);
        if (!DB.OpenDtBaseX(fileName))
            return false;
        DB.CreateTabelAllX();
        DB.CloseDtBaseX();
        return true;
    } catch (const KorvanError &e) {
        qCWarning(lcStaging) << "cannot create" << fileName << e.message();
        return false;
    }
}

void StagingConnection::connect()
{
    if (path().isEmpty() || !QFile::exists(path()))
        return;
    disconnect();
    m_db = sqlite::Connection(path(), sqlite::Connection::Mode::OpenExisting);
    // Nothing staged outlives a print, and a file left by a crash is replaced at the next start:
    // durability would only cost time.
    m_db.exec(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"));
}

void StagingConnection::disconnect()
{
    m_db.close();
}

void StagingConnection::removeDatabase()
{
    disconnect();
    m_file.release();
}

void StagingConnection::cmdTemp(const QString &statement)
{
    m_db.exec(statement);
}
