#pragma once

#include "reports/staging/Sqlite.h"

#include <QString>
#include <QStringList>

#include <vector>

class QDate;
class QDateTime;
class StagingConnection;

// Writes rows into one staging table: one transaction and one prepared INSERT for the given
// columns. Each row starts empty: set the columns the row has, then post() it. A column the row
// leaves unset takes the table's default (Jumlah and Free of Tr_Promotor: 0), else NULL.
//
// Rows posted before a failure are kept: however the stager ends (commit(), an exception passing
// through, going out of scope) it commits what was posted. The failing row is dropped and its
// DatabaseError travels on.
class RowStager final
{
public:
    // Throws DatabaseError for a missing table or column, before any transaction is begun.
    RowStager(StagingConnection &connection, const QString &table, const QStringList &columns);
    ~RowStager();
    RowStager(const RowStager &) = delete;
    RowStager &operator=(const RowStager &) = delete;

    // Sets a column of the current row from the server's text, converted to the column's declared
    // type, which refuses what it cannot hold: a whole number for Integer, a number for Double,
    // "true", "false" (any case) or a number (0 is no) for YesNo, ISO date or date-time text for
    // DateTime. Text columns keep the text whole, even beyond their declared width, and keep an
    // empty text as empty; in the other columns an empty text is NULL. A text that does not convert
    // throws DatabaseError and drops the row.
    void setText(const QString &column, const QString &text);
    // Stored as ISO text, "yyyy-MM-dd" and "yyyy-MM-ddTHH:mm:ss"; an invalid date is NULL.
    void setDate(const QString &column, const QDate &date);
    void setDateTime(const QString &column, const QDateTime &dateTime);

    // Inserts the current row and starts an empty one; a refusal (a "not null" column left empty)
    // throws DatabaseError and drops the row.
    void post();
    // Commits the posted rows and ends the staging; throws DatabaseError when they are lost.
    void commit();

    int postedCount() const { return m_posted; }

private:
    enum class Kind
    {
        Text,
        Integer,
        Double,
        YesNo,
        DateTime
    };
    struct Column
    {
        QString name;
        Kind kind = Kind::Text;
        bool hasDefault = false;
        QString defaultText;
        bool set = false;
    };

    // Texts from the server are checked against the column; ISO texts made from a QDate are not.
    enum class Source
    {
        Server,
        IsoDate
    };

    void readColumnTypes(const QString &table);
    int indexOf(const QString &column) const;
    void set(const QString &column, const QString &text, Source source);
    void bind(int index, const QString &text, Source source);
    void discardRow();

    sqlite::Connection &m_db;
    QString m_table;
    std::vector<Column> m_columns;
    sqlite::Statement m_insert;
    int m_posted = 0;
    bool m_ended = false;
};
