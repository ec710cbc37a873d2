#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "app/ProgramFolder.h"
#include "reports/ReplyStaging.h"
#include "reports/ReportKinds.h"
#include "reports/staging/StagingConnection.h"

#include <QTemporaryDir>

// A report's reply staged as the report window stages it, into a real staging database; the
// first byte chooses the report. Whatever the reply holds, staging ends with rows or a failure
// the window can show, never with a crash or an exception of another kind.
namespace fuzz {

namespace {

StagingConnection &staging()
{
    static QTemporaryDir folder;
    static StagingConnection connection;
    static const bool made = [] {
        setProgramFolder(folder.path());
        expect(connection.CreateDbPR(), "the staging database can be made");
        connection.connect();
        return true;
    }();
    (void)made;
    return connection;
}

} // namespace

int reportStaging(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const ReportKind *const kinds[] = { &reports::voucherTransfers(),
        &reports::voucherRecap(), &reports::testResults(), &reports::testRecap(),
        &reports::demo() };
    const ReportKind &kind = *kinds[data[0] % std::size(kinds)];
    StagingConnection &connection = staging();
    connection.cmdTemp(QStringLiteral("DELETE FROM ") + kind.staging.table);
    try {
        stageReply(connection, kind.staging, bytesOf(data + 1, size - 1), QDate(2024, 2, 29));
    } catch (const JsonError &) {
        // A reply that cannot be read is told, and nothing is staged.
    }
    return 0;
}

} // namespace fuzz
