/*
 * Makes a staging file in three calls taken in order: create the empty file, open it into ConTmp,
 * then create every staging table; CloseDtBaseX drops the statement before it closes the
 * connection.
 */
#include "reports/staging/TDataBase.h"

#include "net/Errors.h"
#include "reports/staging/StagingTables.h"

void TDataBase::CreateDbX(const QString &fileName)
{
    // SQLite writes nothing until the first table; an empty file is an empty database.
    const sqlite::Connection created(fileName, sqlite::Connection::Mode::Create);
}

bool TDataBase::OpenDtBaseX(const QString &fileName)
{
    try {
        ConTmp = sqlite::Connection(fileName, sqlite::Connection::Mode::OpenExisting);
        return true;
    } catch (const DatabaseError &e) {
        qCWarning(lcStaging) << e.message();
        return false;
    }
}

void TDataBase::CreateTabelAllX()
{
    ConTmp.exec(QStringLiteral("BEGIN"));
    for (const StagingTable &table : stagingTables()) {
        // Each assignment releases the previous statement; one step runs the CREATE, which yields
        // no rows.
        ADOQuery = ConTmp.prepare(forSqlite(table.createStatement));
        ADOQuery.step();
    }
    ADOQuery = {};
    ConTmp.exec(QStringLiteral("COMMIT"));
}

void TDataBase::CloseDtBaseX()
{
    ADOQuery = {};
    ConTmp.close();
}
