#pragma once

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

Q_DECLARE_LOGGING_CATEGORY(lcStaging)

// A thin owner of the sqlite3 C API: every failure becomes a DatabaseError carrying SQLite's own
// message, and handles are released exactly once.
namespace sqlite {

class Statement;

class Connection final
{
public:
    enum class Mode
    {
        OpenExisting,
        Create
    };

    Connection() = default;
    Connection(const QString &fileName, Mode mode);
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    ~Connection();

    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one or more statements of SQL text.
    void exec(const QString &sql);
    Statement prepare(const QString &sql);

    // For code that talks to the C API directly (benchmarks, the statement class).
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

class Statement final
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    // Parameters count from 1, result columns from 0, as in SQLite.
    void bindText(int index, QByteArrayView utf8);
    void bindText(int index, const QString &text);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindNull(int index);

    // True while a result row is ready; false once the statement has run to its end.
    bool step();
    // Makes the statement ready to run again; bindings stay until they are set anew.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The column of the current row as text: numbers in their shortest exact form, NULL as a null
    // QString.
    QString columnText(int column) const;

private:
    friend class Connection;
    Statement(sqlite3 *db, sqlite3_stmt *stmt)
        : m_db(db)
        , m_stmt(stmt)
    {
    }
    void check(int rc) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace sqlite
