// Writes the fuzz targets' seed corpus from a running development server: every endpoint's reply,
// the update control file it offers, and the report templates of the source tree.
//   korvan-fuzz-seeds HOST TEMPLATES_DIR OUT_DIR
#include "FuzzTargets.h"
#include "ReplyReaders.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "net/Http.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Branch code used in every branch-scoped request. The promoter code falls back to it when the
// promoter list comes back empty.
const QString branch = QStringLiteral("C01");

// Root of the corpus. main sets it before writeSeeds runs, because write() builds every path from
// it.
QDir outDir;

void write(const char *target, const QString &name, const QByteArray &bytes)
{
    // Each target gets its own subfolder; mkpath(".") creates it and any missing parents, and does
    // nothing if it already exists.
    QDir folder(outDir.filePath(QString::fromLatin1(target)));
    folder.mkpath(QStringLiteral("."));
    QFile file(folder.filePath(name));
    // A short write counts as a failure, as does a failed open, so a partial seed file is never
    // taken as written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("cannot write %1").arg(file.fileName()));
}

// A layout for reply_layouts that reads "data" with the common member names and "Pesan".
QByteArray layoutHeader()
{
    // One table and one member; an array, not required, seven columns, two of them null-missing.
    return QByteArray::fromHex("05"
                               "70"
                               "0d0e0f1011"
                               "1415"
                               "18"
                               "08");
}

// The reply of `url` for the reader `reader`, and the same reply for the layout target.
void fetch(const char *reader, const QString &name, const QString &url)
{
    // The body is fetched before the reader name is checked, so an unknown reader still costs one
    // request before it throws.
    const QByteArray body = getUrlBytes(url);
    const int index = fuzz::replyReaderIndex(reader);
    if (index < 0)
        throw ReplyError(QStringLiteral("no reader %1").arg(QString::fromLatin1(reader)));
    // The seed is one byte holding the reader's index, followed by the raw body. For example,
    // index 3 gives byte 0x03, then the JSON exactly as the server sent it.
    write("replies", name, char(index) + body);
    // The same body is written again under the same name, this time behind the fixed layout
    // header.
    write("reply_layouts", name, layoutHeader() + body);
}

// Report seeds lead with the report kind as one byte, in the same way the reply seeds lead with
// the reader index.
void fetchReport(int kind, const QString &name, const QString &url)
{
    write("report_staging", name, char(kind) + getUrlBytes(url));
}

void writeSeeds(const QString &host, const QString &templates)
{
    // Base for the requests built on sURlNode. It ends in "/" because the endpoint builders append
    // their paths to it directly.
    const QString base = QStringLiteral("http://%1:4991/api/").arg(host);
    // The window runs from yesterday back one month. For example, on 2024-03-31 `to` is
    // 2024-03-30, and addMonths(-1) clamps to the last valid day, so `from` is 2024-02-29.
    const QDate to = QDate::currentDate().addDays(-1);
    const QDate from = to.addMonths(-1);

    fetch("status", "cekServer", api::cekServerUrl(base));
    fetch("login", "login", api::loginUrl(base, "demo", "demo"));
    fetch("promoters", "promoters", api::promotersUrl(base, branch));
    fetch("promoter_picks", "promoter_picks", api::promotersUrl(base, branch));
    // The promoter list is fetched once more and parsed here, only to learn a real promoter code
    // for the requests that need one.
    const api::ListResult promoters =
        api::readPromoters(getUrlBytes(api::promotersUrl(base, branch)));
    // Column 0 is KodeID, so this takes the first promoter's code.
    const QString promoter = promoters.rows.rowCount() ? promoters.rows.cell(0, 0) : branch;
    fetch("branch_balance", "branch_balance", api::branchBalanceUrl(base, branch));
    fetch("promoter_balance", "promoter_balance", api::promoterBalanceUrl(base, promoter));
    fetch("regions", "provinces", api::provincesUrl(base));
    const api::ListResult provinces = api::readRegions(getUrlBytes(api::provincesUrl(base)));
    // Cities are seeded only when at least one province came back, using the first province's Id.
    if (provinces.rows.rowCount())
        fetch("regions", "cities", api::citiesUrl(base, provinces.rows.cell(0, 0)));
    fetch("top_ten", "top_ten", api::topTenUrl(base, branch));
    // This builder and the next two take `host`, not `base`, because each makes its own absolute
    // URL on a port of its own.
    fetch("branch_top_ten", "branch_top_ten", api::branchTopTenUrl(host, branch));
    fetch("vouchers_held", "branch_vouchers", api::vouchersHeldUrl(base, branch));
    fetch("vouchers_held", "promoter_vouchers", api::vouchersHeldUrl(base, promoter));
    fetch("voucher_transactions", "voucher_transactions",
        api::promoterTransfersUrl(base, promoter, from, to));
    fetch("transfers", "transfers", api::branchTransfersUrl(host, branch, from, to));
    fetch("voucher_recap", "voucher_recap", api::branchVoucherRecapUrl(host, branch, from, to));
    fetch("test_results", "test_results", api::branchTestResultsUrl(base, branch, from, to));
    fetch("test_recap", "test_recap", api::testRecapUrl(base, branch, from, to));
    fetch("promoter_key", "promoter_key", api::promoterKeyUrl(base, promoter));
    // The promoter edit answers a POST; its status reply is small and fixed.
    write("replies", "promoter_edit_status",
        char(fuzz::replyReaderIndex("promoter_edit_status")) + QByteArray(R"({"pesan":"OK"})"));

    // In the order of the report target's kinds.
    fetchReport(0, "transfers", api::branchTransfersUrl(host, branch, from, to));
    // Each kind byte must match its position in the report target's list of kinds, which is why
    // the order here is fixed.
    fetchReport(1, "voucher_recap", api::branchVoucherRecapUrl(host, branch, from, to));
    fetchReport(2, "test_results", api::branchTestResultsUrl(base, branch, from, to));
    fetchReport(3, "test_recap", api::testRecapUrl(base, branch, from, to));
    fetchReport(4, "promoters", api::promotersUrl(base, branch));

    // The control file is fetched from a separate download URL on the same host and stored under
    // its own name.
    write("control_file", "Velmora_Cabang.inf",
        getUrlBytes(
            QStringLiteral("http://%1:8080/download/UPDATE_APP/Velmora_Cabang.inf").arg(host)));

    // Only regular files matching *.fr3 directly inside the templates folder are copied. Any one
    // that cannot be read aborts the whole run.
    for (const QFileInfo &info : QDir(templates).entryInfoList({ "*.fr3" }, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("cannot read %1").arg(info.filePath()));
        write("report_template", info.fileName(), file.readAll());
    }

    // The fixed date texts are written as date1, date2, and so on, in list order; the last seed is
    // an empty text.
    int n = 0;
    for (const char *date : { "2024-02-29", "2024-02-29 23:59", "2024-02-29 23:59:59",
             "1990-07-05T00:00:00.000Z", "2024-1-5", "1899/12/30", "12/30/1899", "" })
        write("wire_dates", QStringLiteral("date%1").arg(++n), QByteArray(date));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2 before any request or write, so an error from the run
    // itself (exit 1) can be told apart.
    if (argc != 4) {
        std::fprintf(stderr, "Usage: korvan-fuzz-seeds HOST TEMPLATES_DIR OUT_DIR\n");
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[3]));
    try {
        writeSeeds(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const KorvanError &e) {
        std::fprintf(stderr, "korvan-fuzz-seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
