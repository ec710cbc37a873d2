#pragma once

#include "reports/staging/Sqlite.h"
#include "reports/staging/StagingFile.h"

#include <QString>

// The shared connection to this process's staging database (the data module's ConTemp). It owns
// the file from its creation at start-up to its removal at exit; report windows connect it before
// each print and run their statements and stagings on it.
class StagingConnection final
{
public:
    StagingConnection() = default;
    StagingConnection(const StagingConnection &) = delete;
    StagingConnection &operator=(const StagingConnection &) = delete;

    // A fresh, empty staging database with its four tables, replacing any old file. Never throws:
    // false (with a warning logged) when the file cannot be written, so the caller can tell the
    // user once.
    bool CreateDbPR();

    // Connects to the staging file before a print. While the file is missing the connection stays
    // as it is; a connection already open is closed first. Throws DatabaseError.
    void connect();
    void disconnect();
    bool isConnected() const { return m_db.isOpen(); }

    // At exit: disconnects, deletes the file and its companions and releases the name. A missing
    // file is not an error.
    void removeDatabase();

    // The staging file this process uses (DtTmp.mdb, or its own name beside a running first
    // instance); empty before CreateDbPR.
    QString path() const { return m_file.path(); }

    // Runs one statement ("DELETE FROM Tr_Voucher"); throws DatabaseError, also when not connected.
    void cmdTemp(const QString &statement);

    // For StagingQuery and RowStager; no staging or query may outlive a disconnect.
    sqlite::Connection &database() { return m_db; }

private:
    StagingFile m_file;
    sqlite::Connection m_db;
};
