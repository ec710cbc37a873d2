// The program's peak memory while a server sends a list without end: the reply limit must stop it
// near the limit (256 MB), not at the end of the body, in a fresh process of its own so the peak
// is this reply's. A gzip bomb is measured the same way in a process of its own.
#include "BenchLine.h"

#include "net/Errors.h"
#include "net/Http.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h> // after windows.h, which it needs
#else
#include <sys/resource.h>
#endif

namespace {

double peakMegabytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / 1048576.0;
#else
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
#endif
}

// Serves the reply of `kind` ("endless", or a compressed body read from the file `kind`) and
// reads it once; prints the peak memory.
int measure(int argc, char **argv, const std::string &kind)
{
    QCoreApplication app(argc, argv);
    httplib::Server server;
    QByteArray bomb;
    if (kind != "endless") {
        QFile packed(QString::fromStdString(kind));
        if (!packed.open(QIODevice::ReadOnly))
            return 1;
        bomb = packed.readAll();
    }
    server.Get("/list", [&](const httplib::Request &, httplib::Response &res) {
        if (!bomb.isEmpty()) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(bomb.toStdString(), "application/json; charset=utf-8");
            return;
        }
        res.set_chunked_content_provider(
            "application/json; charset=utf-8", [](std::size_t offset, httplib::DataSink &sink) {
                static const std::string blanks(1 << 20, ' ');
                if (offset == 0)
                    sink.write("[", 1);
                return sink.write(blanks.data(), blanks.size());
            });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    const double before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    QString said;
    try {
        getListBytes(QStringLiteral("http://127.0.0.1:%1/list").arg(port));
    } catch (const KorvanError &e) {
        said = e.message();
    }
    std::printf("%s: %lld ms, peak %.1f MB (%.1f MB before), told: %s\n",
        bomb.isEmpty() ? "endless reply" : "gzip bomb", static_cast<long long>(clock.elapsed()),
        peakMegabytes(), before, qPrintable(said));
    std::printf("PEAK|%.2f\n", peakMegabytes());
    server.stop();
    listener.join();
    return said.startsWith(QStringLiteral("Jawaban server terlalu besar")) ? 0 : 1;
}

// The peak of one measurement in a fresh process; infinite when it failed.
double peakOf(const char *self, const QString &kind)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QString::fromLocal8Bit(self), { QStringLiteral("measure"), kind });
    run.waitForFinished(-1);
    const QByteArray out = run.readAllStandardOutput();
    std::fputs(out.constData(), stdout);
    const qsizetype at = out.indexOf("PEAK|");
    if (run.exitCode() != 0 || at < 0)
        return std::numeric_limits<double>::infinity();
    return out.mid(at + 5).trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && !std::strcmp(argv[1], "measure"))
        return measure(argc, argv, argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "pack")) {
        QFile bomb(QString::fromLocal8Bit(argv[2]));
        return bomb.open(QIODevice::WriteOnly)
                && bomb.write(qCompress(QByteArray(1 << 30, ' ').prepend('['), 9).mid(4)) > 0
            ? 0
            : 1;
    }
    QCoreApplication app(argc, argv);
    benchLine("peak memory, endless reply", peakOf(argv[0], QStringLiteral("endless")), "MB", 700);
    // 1 GB of blanks packed into about 1 MB ("deflate"), as a gzip bomb comes. Packed by a
    // process of its own: a child inherits the peak of the process that starts it.
    QTemporaryFile bomb;
    if (!bomb.open())
        return 1;
    bomb.close();
    if (QProcess::execute(
            QString::fromLocal8Bit(argv[0]), { QStringLiteral("pack"), bomb.fileName() })
        != 0)
        return 1;
    benchLine("peak memory, gzip bomb", peakOf(argv[0], bomb.fileName()), "MB", 700);
    return 0;
}
