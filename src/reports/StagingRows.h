#pragma once

#include "reports/engine/RowSource.h"
#include "reports/staging/StagingQuery.h"

// The staging query's rows as the report engine reads them. The query holds them in memory from
// its open() on; the report must be done with them before the query is opened or closed again.
class StagingRows final : public report::RowSource
{
public:
    explicit StagingRows(const StagingQuery &query)
        : m_query(query)
    {
    }
    QStringList columnNames() const override { return m_query.fieldNames(); }
    int rowCount() const override { return m_query.rowCount(); }
    const QString &value(int row, int column) const override { return m_query.value(row, column); }

private:
    const StagingQuery &m_query;
};
