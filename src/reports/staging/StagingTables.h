#pragma once

#include <QString>
#include <QStringList>

// The four tables of the staging database, as the report templates know them.
struct StagingTable
{
    QString name;
    // The CREATE TABLE text the report templates were designed against, one column per line,
    // in its own declared types (COUNTER, YesNo, DateTime ...).
    QString createStatement;
};

const QList<StagingTable> &stagingTables();

// The one mapping of those declared types onto SQLite: COUNTER (an automatic number that is also
// the key) becomes INTEGER PRIMARY KEY AUTOINCREMENT. Everything else stays as written; SQLite
// keeps the declared type names, and RowStager stores YesNo as 0/1 and DateTime as ISO text.
QString forSqlite(const QString &createStatement);
