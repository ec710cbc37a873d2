// The voucher transaction report over 100,000 transfers: from "&Preview" to the preview's first
// page on screen, against its parts measured alone in the same run: staging the rows (fetching
// them over loopback, reading and inserting them, what Ambil_Dt does) and the engine's first page
// (preparing the staged rows with the report's template and drawing the first page).
#include "BenchLine.h"
#include "BenchMain.h"

#include "api/Endpoints.h"
#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "reports/ReplyStaging.h"
#include "reports/ReportKinds.h"
#include "reports/StagingRows.h"
#include "reports/TfReport.h"
#include "reports/TfRptVoucher.h"
#include "reports/preview/PageView.h"
#include "reports/preview/TfPreview.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <httplib.h>

#include <cstdio>
#include <thread>

namespace {

// The reply holds all of these transfers. The promoter and dates in the URL do not narrow it,
// because the server below answers any path with the same body.
constexpr int RowCount = 100000;
const QDate Day(2024, 5, 1);

// Builds the whole JSON reply once. For i = 7 the row is KodeID "TV000007", ProID "P0007", Dispos
// "Seminar", Ket "Transfer voucher 7", Jumlah 8, JmlFree 3, SaldoJ 199993 and SaldoF 49997. ProID
// repeats every 500 rows, so P0001 owns 200 of them.
QByteArray transfersReply()
{
    QByteArray json = R"({"data":[)";
    const char *dispositions[] = { "Sekolah", "Pameran", "Seminar", "Kantor", "Promosi" };
    for (int i = 0; i < RowCount; ++i) {
        // Commas go only between objects, which keeps the array valid JSON.
        if (i)
            json += ',';
        // Each arg fills the lowest-numbered placeholder still left, so the calls must stay in the
        // order %1 to %8.
        json += QStringLiteral(R"({"KodeID":"TV%1","Tanggal":"2024-05-01","CabID":"C01",)"
                               R"("ProID":"P%2","Dispos":"%3","Ket":"Transfer voucher %4",)"
                               R"("Jumlah":%5,"JmlFree":%6,"SaldoJ":%7,"SaldoF":%8})")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i % 500, 4, 10, QLatin1Char('0'))
                    .arg(QLatin1StringView(dispositions[i % 5]))
                    .arg(i % 97)
                    .arg(i % 12 + 1)
                    .arg(i % 4)
                    .arg(200000 - i)
                    .arg(50000 - i / 2)
                    .toUtf8();
    }
    return json + "]}";
}

// Holds one shared set-up for the three benchmarks: a staging database under a temporary program
// folder, the report holder over it, and a loopback server that keeps serving until the static
// fixture is destroyed after main returns.
struct Fixture
{
    QTemporaryDir dir;
    TfDtModul dtModul;
    std::unique_ptr<TfReport> holder;
    httplib::Server server;
    std::thread listener;
    QString url; // the one promoter's transfers, on sURlNode

    Fixture()
    {
        // The temporary folder is removed with the fixture, and the template copy below goes into
        // its Report subfolder.
        setProgramFolder(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("Report"));
        // The templates are copied beside the built programs.
        QFile::copy(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("Report/DafVoucher.fr3")),
            QDir(dir.path()).filePath(QStringLiteral("Report/DafVoucher.fr3")));
        dtModul.ConTemp.CreateDbPR();
        dtModul.ConTemp.connect();
        dtModul.pm_Kode = QStringLiteral("C01");
        holder = std::make_unique<TfReport>(dtModul.ConTemp);

        const QByteArray reply = transfersReply();
        std::printf("reply: %d transfers, %.1f MB over loopback\n", RowCount, reply.size() / 1e6);
        // The lambda keeps its own copy of the reply, since the server answers long after this
        // constructor's local is gone.
        server.Get(".*", [reply](const httplib::Request &, httplib::Response &res) {
            res.set_content(
                reply.constData(), std::size_t(reply.size()), "application/json; charset=utf-8");
        });
        // The system picks the port, so runs never clash over a fixed one, and the base URL is
        // built from it.
        const int port = server.bind_to_any_port("127.0.0.1");
        // The thread captures this, which stays valid because the only instance lives in the
        // static in instance().
        listener = std::thread([this] { server.listen_after_bind(); });
        dtModul.sURlNode = QStringLiteral("http://127.0.0.1:%1/api/").arg(port);
        url = api::promoterTransfersUrl(dtModul.sURlNode, QStringLiteral("P0001"), Day, Day);
    }

    ~Fixture()
    {
        // stop makes listen_after_bind return, and the join must follow, since destroying a
        // joinable std::thread terminates the program.
        server.stop();
        listener.join();
    }

    // Empties the staging table so each repetition, and the benchmark after it, starts from no
    // rows.
    void emptyTable() { dtModul.ConTemp.cmdTemp(QStringLiteral("DELETE FROM Tr_Voucher")); }

    static Fixture &instance()
    {
        static Fixture f;
        return f;
    }
};

// Times the fetch and the staging together. Pausing around the counter and the delete keeps those
// two steps out of the measurement.
void StageTransfers100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    for (auto _ : state) {
        const StagingOutcome outcome = stageReply(
            f.dtModul.ConTemp, reports::voucherTransfers().staging, getUrlBytes(f.url), Day);
        state.PauseTiming();
        state.counters["rows"] = outcome.staged;
        f.emptyTable();
        state.ResumeTiming();
    }
}

// The engine benchmark's first page, with this report's template over its staged rows.
void FirstPage100k(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    // Staging happens before the timed part, so only preparing the rows and drawing the first page
    // are measured.
    stageReply(f.dtModul.ConTemp, reports::voucherTransfers().staging, getUrlBytes(f.url), Day);
    StagingQuery &rows = f.holder->qTrRep;
    rows.setSql(QStringLiteral("SELECT * FROM Tr_Voucher"));
    rows.open();
    f.holder->loadTemplate(reports::voucherTransfers().templatePath);
    // The rows stay open until the timing ends. Closing them and emptying the table afterwards
    // leaves Tr_Voucher empty for the window benchmark, which stages its own rows.
    auto source = std::make_shared<StagingRows>(rows);
    timeFirstPage(state, [&] { return f.holder->frxReport1.prepare(source); });
    rows.close();
    f.emptyTable();
}

// The window as the user drives it: one promoter, one day, "&Preview", until the first page shows.
void PreviewToFirstPage100k(benchmark::State &state)
{
    for (auto _ : state) {
        auto *window = new TfRptVoucher;
        window->show();
        window->EdTgl1->setDate(Day);
        window->chkAll->setChecked(true);
        window->EdCabID->setText(QStringLiteral("P0001"));
        QElapsedTimer clock;
        double seconds = 0;
        QTimer watch;
        // Polls every millisecond while the click runs. The first time the active modal widget is
        // a preview with a rendered page, it records the elapsed time and closes the preview. If
        // that never happens, seconds stays 0 and becomes the iteration's time.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<TfPreview *>(QApplication::activeModalWidget());
            if (preview && preview->pageView()->renderedPages() > 0) {
                seconds = double(clock.nsecsElapsed()) / 1e9;
                watch.stop();
                preview->close();
            }
        });
        watch.start(1);
        // The clock starts only after the window is filled in and the timer armed, so set-up is
        // not counted.
        clock.start();
        window->btnPreview->click();
        state.SetIterationTime(seconds);
        window->close();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Runs three repetitions of one iteration each and reports only their aggregates, since each
// iteration moves 100,000 rows.
BENCHMARK(StageTransfers100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(FirstPage100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();
// With manual time, each iteration counts what SetIterationTime was given, not the time spent in
// the loop.
BENCHMARK(PreviewToFirstPage100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseManualTime();

int main(int argc, char **argv)
{
    // Runs without a display unless a platform was asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message box would wait for a user who is not there.
    ui::setMessageRecorder([](ui::MessageKind, const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });
    // Building the reply and starting the server here keeps them out of every benchmark's time.
    Fixture::instance();
    const auto t = runBenchmarks(argc, argv);
    const auto stage = t.find("StageTransfers100k");
    const auto firstPage = t.find("FirstPage100k");
    const auto preview = t.find("PreviewToFirstPage100k");
    // Compares only when all three results are present. For example, 1800 ms against 900 + 600 ms
    // gives 1.20x, within the 1.50 target.
    if (stage != t.end() && firstPage != t.end() && preview != t.end()) {
        const double parts = stage->second + firstPage->second;
        const double ratio = preview->second / parts;
        std::printf("ratio PreviewToFirstPage100k / (StageTransfers100k + FirstPage100k) = "
                    "%.0f / (%.0f + %.0f) ms = %.2fx (target <= 1.50x) %s\n",
            preview->second, stage->second, firstPage->second, ratio, ratio <= 1.5 ? "ok" : "OVER");
        benchLine("report, Preview to first page", preview->second, "ms", "staging + first page",
            parts, 1.5);
    }
    return 0;
}
