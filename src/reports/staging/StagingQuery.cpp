/*
 * Reads the whole result of the SQL text into one flat vector of texts, row after row, beside the
 * column names; rowCount and value index that vector by the column count.
 */
#include "reports/staging/StagingQuery.h"

#include "reports/staging/StagingConnection.h"

StagingQuery::StagingQuery(StagingConnection &connection)
    : m_connection(connection)
{
}

void StagingQuery::open()
{
    close();
    sqlite::Statement select = m_connection.database().prepare(m_sql);
    const int columns = select.columnCount();
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << select.columnName(c);
    std::vector<QString> values;
    while (select.step()) {
        for (int c = 0; c < columns; ++c)
            values.push_back(select.columnText(c));
    }
    m_fieldNames = std::move(names);
    m_values = std::move(values);
    m_open = true;
}

void StagingQuery::close()
{
    m_open = false;
    m_fieldNames.clear();
    m_values.clear();
}

int StagingQuery::rowCount() const
{
    // With no columns there are no rows; otherwise, for example, 12 values over 3 columns give 4
    // rows.
    return m_fieldNames.isEmpty() ? 0 : int(m_values.size() / m_fieldNames.size());
}
