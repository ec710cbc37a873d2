/*
 * Wraps the SQLite C API in two move-only owners. Connection holds a sqlite3 handle. Statement
 * holds a compiled sqlite3_stmt plus its connection's handle, which it uses only to read error
 * messages. Each failing call throws DatabaseError carrying SQLite's message, so callers never
 * check result codes. A move hands the handle over and leaves the source null, which every release
 * path accepts.
 */
#include "reports/staging/Sqlite.h"

#include "net/Errors.h"

#include <QLocale>

#include <sqlite3.h>

#include <utility>

Q_LOGGING_CATEGORY(lcStaging, "korvan.staging")

namespace sqlite {

namespace {

// It reads the connection's latest error, so it has to run before any other call on that handle.
[[noreturn]] void fail(sqlite3 *db)
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// SQLite answers a null handle with SQLITE_MISUSE and a misleading "out of memory".
void requireOpen(sqlite3 *db)
{
    if (!db)
        throw DatabaseError(QStringLiteral("database tidak terbuka"));
}

} // namespace

Connection::Connection(const QString &fileName, Mode mode)
{
    // Without Mode::Create the file must already exist, or the open fails.
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails; it only carries the message.
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // Closing the failed handle frees it, and a null handle is accepted.
        sqlite3_close(db);
        throw DatabaseError(message + QStringLiteral(": ") + fileName);
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
}

Connection::Connection(Connection &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        // The handle held before the move is closed first, so it does not leak.
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // An open transaction is rolled back by closing; _v2 waits for statements still alive
    // instead of leaking the connection.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
}

void Connection::exec(const QString &sql)
{
    requireOpen(m_db);
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(m_db));
        // sqlite3_exec allocates the message, so it is copied first and then freed with
        // sqlite3_free.
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

Statement Connection::prepare(const QString &sql)
{
    requireOpen(m_db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Passing the byte length spares SQLite a search for the terminator. With no tail pointer,
    // only the first statement in sql is compiled.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(m_db);
    return Statement(m_db, stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // Finalizing a null statement does nothing, so a moved-from statement can be overwritten.
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(m_db);
}

void Statement::bindText(int index, QByteArrayView utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The QString overload needs this because it
    // passes a temporary that dies when the call returns.
    check(sqlite3_bind_text64(
        m_stmt, index, utf8.data(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindText(int index, const QString &text)
{
    bindText(index, QByteArrayView(text.toUtf8()));
}

void Statement::bindInt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void Statement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
}

void Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
}

bool Statement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        // fail never returns, so the switch needs no return after it.
        fail(m_db);
    }
}

void Statement::reset()
{
    // sqlite3_reset repeats the error of the last step, which step() has already raised.
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnText(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    // A NULL value yields a null QString, which is how RowStager tells a missing default from an
    // empty one.
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        // The shortest exact form, so that a whole amount reads "5" rather than SQLite's "5.0".
        return QString::number(
            sqlite3_column_double(m_stmt, column), 'g', QLocale::FloatingPointShortest);
    // SQLite turns integers into decimal text. The text is fetched before its byte count, so the
    // count matches the converted form.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

} // namespace sqlite
