/*
 * Stages rows into one SQLite table through one prepared INSERT, inside one transaction opened at
 * construction. Construction maps each listed column to a positional parameter and reads the
 * table's declared types and defaults. The set calls bind one column of the current row,
 * converting server text by the column's kind, and post() fills the unset columns and steps the
 * INSERT. A failure while filling a row drops that row and rethrows. commit() runs its COMMIT at
 * most once, and the destructor calls it.
 */
#include "reports/staging/RowStager.h"

#include "net/Errors.h"
#include "reports/staging/StagingConnection.h"

#include <QDateTime>
#include <QScopeGuard>

#include <cmath>
#include <utility>

namespace {

// Second precision with no milliseconds, so every stored date-time has one fixed shape.
QString isoText(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

RowStager::RowStager(
    StagingConnection &connection, const QString &table, const QStringList &columns)
    : m_db(connection.database())
    , m_table(table)
{
    // Column i becomes parameter i + 1, which bind relies on; columns A, B give "INSERT INTO t (A,
    // B) VALUES (?, ?)".
    QStringList parameters;
    for (const QString &name : columns) {
        Column column;
        column.name = name;
        m_columns.push_back(std::move(column));
        parameters << QStringLiteral("?");
    }
    m_insert = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", "))));
    readColumnTypes(table);
    // BEGIN runs last, so when prepare or the type reading throws, no transaction has been opened
    // on the connection.
    m_db.exec(QStringLiteral("BEGIN"));
}

RowStager::~RowStager()
{
    // A KorvanError from commit() is logged here instead of being thrown out of the destructor.
    try {
        commit();
    } catch (const KorvanError &e) {
        qCWarning(lcStaging) << "staged rows lost:" << e.message();
    }
}

// SQLite keeps the declared type names as written, and the defaults as SQL expressions, which are
// evaluated once here so that an unset column can be bound like a set one.
void RowStager::readColumnTypes(const QString &table)
{
    // lower and replace normalise the declared type, so "DOUBLE PRECISION" becomes
    // "doubleprecision" and "Yes No" becomes "yesno", and the tests below match any spacing or
    // case.
    sqlite::Statement info =
        m_db.prepare(QStringLiteral("SELECT name, lower(replace(type, ' ', '')), dflt_value"
                                    " FROM pragma_table_info(?)"));
    info.bindText(1, table);
    while (info.step()) {
        const int index = indexOf(info.columnText(0));
        // Table columns that are not staged are skipped, and a type that matches no test below
        // leaves the column as Text.
        if (index < 0)
            continue;
        Column &column = m_columns[std::size_t(index)];
        const QString type = info.columnText(1);
        if (type.startsWith(QLatin1String("integer")))
            column.kind = Kind::Integer;
        else if (type.startsWith(QLatin1String("double")))
            column.kind = Kind::Double;
        else if (type == QLatin1String("yesno"))
            column.kind = Kind::YesNo;
        else if (type == QLatin1String("datetime"))
            column.kind = Kind::DateTime;
        const QString defaultExpression = info.columnText(2);
        // dflt_value is NULL when the column has no default, and columnText returns that as a null
        // string.
        if (!defaultExpression.isNull()) {
            // Selecting the expression yields its value. post() binds it with Source::Server, so
            // it is checked and converted like server text.
            sqlite::Statement value = m_db.prepare(QStringLiteral("SELECT ") + defaultExpression);
            value.step();
            column.hasDefault = true;
            column.defaultText = value.columnText(0);
        }
    }
}

int RowStager::indexOf(const QString &column) const
{
    // Callers spell the names as they were listed; SQL's case-blind match is the slow fallback.
    for (Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].name.compare(column, cs) == 0)
                return int(i);
        }
    }
    return -1;
}

void RowStager::setText(const QString &column, const QString &text)
{
    set(column, text, Source::Server);
}

void RowStager::setDate(const QString &column, const QDate &date)
{
    set(column, date.isValid() ? date.toString(Qt::ISODate) : QString(), Source::IsoDate);
}

void RowStager::setDateTime(const QString &column, const QDateTime &dateTime)
{
    set(column, dateTime.isValid() ? isoText(dateTime) : QString(), Source::IsoDate);
}

void RowStager::set(const QString &column, const QString &text, Source source)
{
    const int index = indexOf(column);
    // An unknown column drops the whole current row, not just this value, so a half-filled row is
    // never posted.
    if (index < 0) {
        discardRow();
        throw DatabaseError(
            QStringLiteral("%1 is not a column staged into %2").arg(column, m_table));
    }
    try {
        bind(index, text, source);
    } catch (const KorvanError &) {
        discardRow();
        throw;
    }
    // The flag is set only after a successful bind, so post() gives a column its default only when
    // no value was bound.
    m_columns[std::size_t(index)].set = true;
}

void RowStager::bind(int index, const QString &text, Source source)
{
    const Column &column = m_columns[std::size_t(index)];
    const int parameter = index + 1;
    // Text columns take the text as it is, including empty text.
    if (column.kind == Kind::Text) {
        m_insert.bindText(parameter, text);
        return;
    }
    if (text.isEmpty()) {
        m_insert.bindNull(parameter);
        return;
    }
    bool ok = false;
    switch (column.kind) {
    case Kind::Integer: {
        // toInt refuses fractions and values outside int, such as "12.0" or "3000000000".
        const int value = text.toInt(&ok);
        if (ok)
            m_insert.bindInt(parameter, value);
        break;
    }
    case Kind::Double: {
        const double value = text.toDouble(&ok);
        // Non-finite values are refused as well.
        ok = ok && std::isfinite(value);
        if (ok)
            m_insert.bindDouble(parameter, value);
        break;
    }
    case Kind::YesNo: {
        ok = true;
        // "TRUE" binds 1, "0.0" binds 0, and "2" binds 1; "yes" fails the number parse and is
        // refused.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            m_insert.bindInt(parameter, 1);
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            m_insert.bindInt(parameter, 0);
        else if (const double value = text.toDouble(&ok); ok)
            m_insert.bindInt(parameter, value != 0 ? 1 : 0);
        break;
    }
    case Kind::DateTime:
        // Text built from a QDate or QDateTime is already ISO, so it is bound unchecked.
        if (source == Source::IsoDate) {
            ok = true;
            m_insert.bindText(parameter, text);
        } else if (text.size() == 10) {
            // QDate alone would also take the date part of a date-time text and drop its time.
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if ((ok = date.isValid()))
                m_insert.bindText(parameter, date.toString(Qt::ISODate));
        } else {
            // Any other length is parsed as a full date-time and rewritten in isoText's shape,
            // which drops fractional seconds.
            const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
            if ((ok = at.isValid()))
                m_insert.bindText(parameter, isoText(at));
        }
        break;
    case Kind::Text:
        break;
    }
    // Bindings made before the throw stay on the statement; set() and post() then drop the row, so
    // it is never stepped.
    if (!ok) {
        throw DatabaseError(
            QStringLiteral("\"%1\" cannot be stored in %2.%3").arg(text, m_table, column.name));
    }
}

void RowStager::post()
{
    // The guard resets the statement and clears the set flags whether the step succeeds or throws,
    // so the next row starts empty.
    const auto nextRow = qScopeGuard([this] { discardRow(); });
    // sqlite3_reset keeps the previous row's bindings, so every unset column has to be bound again
    // here, to its default or to NULL.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns[i];
        if (column.set)
            continue;
        if (column.hasDefault)
            bind(int(i), column.defaultText, Source::Server);
        else
            m_insert.bindNull(int(i) + 1);
    }
    m_insert.step();
    // The row is counted only after step() returns; a refused row throws before this line.
    ++m_posted;
}

void RowStager::discardRow()
{
    // reset readies the statement for another step without clearing its bindings.
    m_insert.reset();
    for (Column &column : m_columns)
        column.set = false;
}

void RowStager::commit()
{
    // m_ended is set before the COMMIT is tried, so calling commit() again does nothing, including
    // the destructor's call after a failed commit().
    if (std::exchange(m_ended, true))
        return;
    m_insert = {};
    try {
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (const DatabaseError &) {
        // Leave the shared connection outside any transaction for the next print; a ROLLBACK that
        // finds none has nothing to undo.
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
        }
        // The caller sees the COMMIT's error, not the ROLLBACK's.
        throw;
    }
}
