// Staging 100,000 voucher rows into Tr_Voucher through RowStager, against raw sqlite3 prepared
// inserts of the same rows in one transaction on the same connection.
#include "BenchMain.h"

#include "app/ProgramFolder.h"
#include "reports/staging/RowStager.h"
#include "reports/staging/StagingConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int RowCount = 100000;

// This order matters: the raw benchmark's parameter numbers and both insert loops follow it.
const QStringList columns = { "KodeID", "Tanggal", "CabID", "ProID", "Dispos", "Ket", "Jumlah",
    "JmlFree", "SaldoJ", "SaldoF" };

// As a report window holds them: the reply's texts, the date already converted.
struct VoucherRow
{
    QDate tanggal;
    QString texts[9]; // every column but Tanggal, in the order above
};

// Built once on the first call, which main makes before the runs. For i = 400 the row is dated
// 2024-02-04 (400 % 366 = 34 days on), with KodeID "V0000400", ProID "P0400", Jumlah 50, JmlFree
// 1, SaldoJ 99600 and SaldoF 400.
const std::vector<VoucherRow> &voucherRows()
{
    static const std::vector<VoucherRow> rows = [] {
        std::vector<VoucherRow> result;
        result.reserve(RowCount);
        const QDate first(2024, 1, 1);
        for (int i = 0; i < RowCount; ++i) {
            result.push_back({ first.addDays(i % 366),
                { QStringLiteral("V%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("C01"),
                    QStringLiteral("P%1").arg(i % 500, 4, 10, QLatin1Char('0')),
                    QStringLiteral("TRANSFER"),
                    QStringLiteral("Transfer voucher ke promotor %1").arg(i % 500),
                    QString::number(i % 90 + 10), QString::number(i % 7),
                    QString::number(100000 - i), QString::number(i % 1000) } });
        }
        return result;
    }();
    return rows;
}

// One staging database serves both benchmarks, so they fill the same table through the same
// connection.
struct Staging
{
    QTemporaryDir dir;
    StagingConnection ConTemp;
    Staging()
    {
        setProgramFolder(dir.path());
        ConTemp.CreateDbPR();
        ConTemp.connect();
    }
    static Staging &instance()
    {
        static Staging s;
        return s;
    }
    void empty() { ConTemp.cmdTemp(QStringLiteral("DELETE FROM Tr_Voucher")); }
};

void RawSqliteInserts(benchmark::State &state)
{
    Staging &s = Staging::instance();
    // Uses the connection's own sqlite3 handle, so the raw inserts land in the same database as
    // RowStager's.
    sqlite3 *db = s.ConTemp.database().handle();
    for (auto _ : state) {
        // Emptying the table is paused out of the timing, so each repetition inserts into an empty
        // table.
        state.PauseTiming();
        s.empty();
        state.ResumeTiming();
        // All 100,000 inserts share one transaction, matching the single commit on the RowStager
        // side.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
            "INSERT INTO Tr_Voucher (KodeID, Tanggal, CabID, ProID, Dispos, Ket, "
            "Jumlah, JmlFree, SaldoJ, SaldoF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert, nullptr);
        for (const VoucherRow &row : voucherRows()) {
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is
            // destroyed when the lambda returns.
            auto text = [&](int parameter, const QString &value) {
                const QByteArray utf8 = value.toUtf8();
                sqlite3_bind_text(
                    insert, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            };
            text(1, row.texts[0]);
            text(2, row.tanggal.toString(Qt::ISODate));
            // Parameters 3 to 6 take CabID, ProID, Dispos and Ket; parameters 7 to 10 take the
            // four numeric columns as integers.
            for (int c = 1; c < 5; ++c)
                text(c + 2, row.texts[c]);
            for (int c = 5; c < 9; ++c)
                sqlite3_bind_int(insert, c + 2, row.texts[c].toInt());
            sqlite3_step(insert);
            // Reset lets the same prepared statement run again, and every parameter is bound anew
            // before the next step.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void RowStagerInserts(benchmark::State &state)
{
    Staging &s = Staging::instance();
    for (auto _ : state) {
        state.PauseTiming();
        s.empty();
        state.ResumeTiming();
        RowStager stager(s.ConTemp, QStringLiteral("Tr_Voucher"), columns);
        for (const VoucherRow &row : voucherRows()) {
            stager.setText(columns[0], row.texts[0]);
            // Tanggal goes in through setDate with the QDate, while the raw side binds its ISO
            // text.
            stager.setDate(columns[1], row.tanggal);
            // texts[c] belongs to columns[c + 1], because Tanggal sits at columns[1] but has no
            // entry in texts.
            for (int c = 1; c < 9; ++c)
                stager.setText(columns[c + 1], row.texts[c]);
            stager.post();
        }
        stager.commit();
    }
}

} // namespace

BENCHMARK(RawSqliteInserts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(RowStagerInserts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("staging %d Tr_Voucher rows of 10 columns in one transaction\n", RowCount);
    voucherRows();
    const auto t = runBenchmarks(argc, argv);
    printRatio(t, "RowStagerInserts", "RawSqliteInserts", 1.5, "staging");
    return 0;
}
