#include "reports/staging/StagingConnection.h"

#include "net/Errors.h"
#include "reports/staging/TDataBase.h"

#include <QDir>
#include <QFile>

namespace {

// A staging failure names its file: the user can then find what holds it or why it is missing.
template <typename Action> void namingFile(const QString &path, Action &&action)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        throw DatabaseError(QStringLiteral("Database sementara %1: %2")
                                .arg(QDir::toNativeSeparators(path), e.message()));
    }
}

} // namespace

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
    namingFile(path(), [this] {
        m_db = sqlite::Connection(path(), sqlite::Connection::Mode::OpenExisting);
        // Nothing staged outlives a print, and a file left by a crash is replaced at the next
        // start: durability would only cost time.
        m_db.exec(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"));
    });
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
    namingFile(path(), [&] { m_db.exec(statement); });
}
