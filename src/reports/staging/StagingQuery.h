#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class StagingConnection;

// A query on the staging connection (the report holder's qTrRep). Opening runs the SQL text and
// reads every row forward-only into memory, so the report engine pages from memory and the table
// can be emptied while the rows are still shown. Values are texts: numbers as their shortest exact
// digits, dates as ISO text, NULL as a null QString.
class StagingQuery final
{
public:
    explicit StagingQuery(StagingConnection &connection);

    // Takes effect at the next open().
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }

    // Throws DatabaseError and stays closed when the statement fails.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    const QStringList &fieldNames() const { return m_fieldNames; }
    int rowCount() const;
    const QString &value(int row, int column) const
    {
        return m_values[std::size_t(row) * m_fieldNames.size() + column];
    }

private:
    StagingConnection &m_connection;
    QString m_sql;
    bool m_open = false;
    QStringList m_fieldNames;
    std::vector<QString> m_values;
};
