#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The rows a report prints: a table of texts read into memory once, before paging. Values are
// read from the paging thread and from export threads at the same time, so an implementation
// must not change while a prepared report uses it.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual QStringList columnNames() const = 0;
    virtual int rowCount() const = 0;
    // Numbers as plain digits with "." for decimals, dates as ISO text, NULL as an empty text.
    virtual const QString &value(int row, int column) const = 0;
};

} // namespace report
