#pragma once

#include "reports/staging/Sqlite.h"

#include <QString>

// Builds a staging database file: used only while CreateDbPR makes a fresh one.
class TDataBase final
{
public:
    // Creates an empty database file at fileName; throws DatabaseError.
    void CreateDbX(const QString &fileName);
    // Opens the existing file for the table statements; false (and a warning) when it cannot.
    bool OpenDtBaseX(const QString &fileName);
    // Creates the four tables in one transaction, so a failure leaves none of them behind;
    // throws DatabaseError.
    void CreateTabelAllX();
    void CloseDtBaseX();

    sqlite::Connection ConTmp;
    sqlite::Statement ADOQuery;
};
