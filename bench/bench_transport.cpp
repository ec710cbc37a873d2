// Downloading the 100,000-promoter reply through our transport against curl fetching the same
// URL from the same loopback server, in the same run.
#include "BenchMain.h"

#include "net/Http.h"

#include "Replies.h"
#include "SampleData.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <httplib.h>

#include <cstdio>
#include <thread>

namespace {

// Set in main from the port the server was given, before any benchmark runs.
QString url;

void OurTransport(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray body = getUrlBytes(url);
        benchmark::DoNotOptimize(body.size());
    }
}

void Curl(benchmark::State &state)
{
    // Each iteration starts a new curl process, so its time includes starting the program as well
    // as the download.
    for (auto _ : state) {
        QProcess curl;
        // -s silences curl's progress output and -o /dev/null discards the body, so neither
        // reaches the terminal or a file.
        curl.start(QStringLiteral("curl"),
            { QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), url });
        curl.waitForFinished();
    }
}

} // namespace

BENCHMARK(OurTransport)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(Curl)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without curl the comparison is skipped and the program still exits with success.
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        std::printf("curl is not installed: nothing to compare with\n");
        return 0;
    }
    const auto sample = devdata::makeSampleState(100000, devdata::localToday());
    const std::string reply = devdata::promotersReply(sample, "C01");

    httplib::Server server;
    // The route matches the single path built into url below, so both clients fetch the same
    // reply.
    server.Get("/api/proGetCab/pro/C01", [&](const httplib::Request &, httplib::Response &res) {
        res.set_content(reply, "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    url = QStringLiteral("http://127.0.0.1:%1/api/proGetCab/pro/C01").arg(port);
    std::printf("reply: %.1f MB over loopback\n", reply.size() / 1e6);

    const auto t = runBenchmarks(argc, argv);
    printRatio(t, "OurTransport", "Curl", 2.0, "download");
    // Stopping the server lets listen_after_bind return, so the join can finish.
    server.stop();
    listener.join();
    return 0;
}
