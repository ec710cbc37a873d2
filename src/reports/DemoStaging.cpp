/*
 * Writes the test recap's counts per promoter into Tr_Promotor inside one transaction. The reply
 * is read and refused when unreadable. Then one prepared UPDATE is rebound and stepped for each
 * recap row, matching the row's KodeID against Nama.
 */
#include "reports/DemoStaging.h"

#include "api/Replies.h"
#include "net/Errors.h"
#include "reports/ReplyStaging.h"
#include "reports/staging/StagingConnection.h"

namespace {

double countOf(const QString &text)
{
    bool ok = false;
    const double count = text.toDouble(&ok);
    // Text that does not parse, such as "null" or "", becomes 0.
    return ok ? count : 0;
}

} // namespace

void addTestCounts(StagingConnection &connection, QByteArray testRecapReply)
{
    using namespace api::testrecap;
    const api::ListResult recap = api::readTestRecap(std::move(testRecapReply));
    // Only JsonError is thrown here; after any other reader error, the rows read before it are
    // still applied.
    throwIfUnreadable(recap.error);
    sqlite::Connection &db = connection.database();
    sqlite::Statement update =
        db.prepare(QStringLiteral("UPDATE Tr_Promotor SET Jumlah = ?, Free = ? WHERE Nama = ?"));
    db.exec(QStringLiteral("BEGIN"));
    try {
        for (int row = 0; row < recap.rows.rowCount(); ++row) {
            update.bindDouble(1, countOf(recap.rows.cell(row, Jml)));
            update.bindDouble(2, countOf(recap.rows.cell(row, JFree)));
            update.bindText(3, recap.rows.cell(row, KodeID));
            update.step();
            // The reset lets the same statement step again with the next row's bindings.
            update.reset();
        }
    } catch (const DatabaseError &) {
        // The shared connection must not stay inside a transaction.
        db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    db.exec(QStringLiteral("COMMIT"));
}
