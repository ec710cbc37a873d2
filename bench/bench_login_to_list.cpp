// The whole path a user waits for: from OK in the login dialog to the last promoter of a
// 100,000-promoter branch painted in the grid, through the real main window against the
// development server, against curl downloading the same list plus a RapidJSON DOM parse of it,
// measured in the same run, round by round.
//
// Without arguments it starts korvan-devserver (beside this program) on a loopback address of its
// own, then runs rounds of: the program path in a fresh process, curl downloading the list (the
// transfer as curl times it), a DOM parse of the reply. "client HOST ROWS" runs the program path
// once and prints its times.
//
// The program path starts when OK is clicked (the login dialog is up and painted) and ends when the
// grid holds every row and has painted the last one: at the grid's first paint with the rows, the
// run scrolls to the bottom at once (as Ctrl+End would) and stops after the paint that shows the
// last row. The time of the first paint (the top rows shown, balances filled) is printed too.
#include "BenchLine.h"

#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "net/ConnectionKind.h"
#include "session/TfLogin.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int rounds = 7;
constexpr int promoters = 100000;

QString listUrl(const QString &host)
{
    return QStringLiteral("http://%1:4991/api/proGetCab/pro/C01").arg(host);
}

// Watches the grid's viewport: the first paint with every row in, then the paint that shows the
// last row.
class PaintWatch final : public QObject
{
public:
    PaintWatch(StringGrid &grid, int rows, const QElapsedTimer &clock)
        : m_grid(grid)
        , m_rows(rows)
        , m_clock(clock)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_clock.isValid()
            || m_grid.model()->rowCount() != m_rows)
            return false;
        // A zero timer runs once this paint and its flush are done.
        if (m_firstPaintMs < 0) {
            m_firstPaintMs = 0;
            QTimer::singleShot(0, this, [this] {
                m_firstPaintMs = m_clock.nsecsElapsed() / 1e6;
                m_grid.scrollToBottom();
            });
        } else if (m_firstPaintMs > 0 && !m_done && lastRowShown()) {
            QTimer::singleShot(0, this, [this] {
                std::printf("%.2f %.2f\n", m_firstPaintMs, m_clock.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
            m_done = true;
        }
        return false;
    }

private:
    bool lastRowShown() const
    {
        const QRect last = m_grid.visualRect(m_grid.model()->index(m_rows - 1, 0));
        return last.isValid() && m_grid.viewport()->rect().contains(last);
    }

    StringGrid &m_grid;
    const int m_rows;
    const QElapsedTimer &m_clock;
    double m_firstPaintMs = -1;
    bool m_done = false;
};

// The offscreen platform's warnings would bury the figures; failures still show.
void showOnlyFailures(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// One login in a fresh program: the main window and the data module, made in the program's order.
// The pickers that the program also makes at start take no part in the login.
int runClient(int argc, char **argv, const QString &host, int rows)
{
    qInstallMessageHandler(showOnlyFailures);
    QTemporaryDir folder;
    setProgramFolder(folder.path());
    qputenv("KORVAN_DEFAULT_SERVER", host.toUtf8());
    // The server is on a loopback address; a machine without a network would hide "Log In".
    setConnectionStateSource([] { return ConnectionState { true, false, true, false, false }; });

    QApplication app(argc, argv);
    TfMainForm mainForm;
    TfDtModul dtModul;
    mainForm.show();

    QElapsedTimer clock;
    std::unique_ptr<PaintWatch> watch;
    // The user logs in a moment after the window is up, once the connection check and the update
    // check are done, and clicks OK once the dialog has painted.
    auto clickOk = [&] {
        auto *login = qobject_cast<TfLogin *>(QApplication::activeModalWidget());
        if (!login) {
            std::fprintf(stderr, "the login dialog did not open\n");
            std::_Exit(1);
        }
        login->findChild<QLineEdit *>(QStringLiteral("EdUser"))->setText(QStringLiteral("demo"));
        login->findChild<QLineEdit *>(QStringLiteral("EdPass"))->setText(QStringLiteral("demo"));
        auto *ok = login->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        clock.start();
        ok->click();
    };
    auto logIn = [&] {
        if (!mainForm.cmdLogin->isVisible() || !mainForm.asgData) {
            std::fprintf(stderr, "the server did not answer the connection check\n");
            std::_Exit(1);
        }
        watch = std::make_unique<PaintWatch>(*mainForm.asgData, rows, clock);
        mainForm.asgData->viewport()->installEventFilter(watch.get());
        QTimer::singleShot(300, clickOk);
        mainForm.cmdLogin->click();
    };
    QTimer::singleShot(1000, logIn);
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "the list did not show within a minute\n");
        std::_Exit(1);
    });
    return app.exec();
}

struct ClientTimes
{
    double firstPaintMs = 0;
    double lastRowMs = 0;
};

std::optional<ClientTimes> timeClient(const QString &self, const QString &host, int rows)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(self, { QStringLiteral("client"), host, QString::number(rows) });
    client.waitForFinished(120000);
    ClientTimes times;
    if (std::sscanf(client.readAllStandardOutput().constData(), "%lf %lf", &times.firstPaintMs,
            &times.lastRowMs)
        != 2) {
        std::fprintf(stderr, "the program path did not finish\n");
        return std::nullopt;
    }
    return times;
}

// curl's own account of the transfer, from connecting to the last byte: its start as a process is
// left out, as the program's start is.
std::optional<double> timeCurl(const QString &url)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
        { QStringLiteral("-s"), QStringLiteral("-o"), QProcess::nullDevice(), QStringLiteral("-w"),
            QStringLiteral("%{time_total}"), url });
    curl.waitForFinished();
    bool ok = false;
    const double seconds = curl.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ok || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl did not download the list\n");
        return std::nullopt;
    }
    return seconds * 1000;
}

double timeDomParse(const QByteArray &reply)
{
    QElapsedTimer clock;
    clock.start();
    rapidjson::Document doc;
    doc.Parse(reply.constData(), std::size_t(reply.size()));
    return clock.nsecsElapsed() / 1e6;
}

QByteArray download(const QString &url)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), { QStringLiteral("-s"), url });
    curl.waitForFinished();
    return curl.readAllStandardOutput();
}

int rowsOf(const QByteArray &reply)
{
    rapidjson::Document doc;
    doc.Parse(reply.constData(), std::size_t(reply.size()));
    if (!doc.IsObject() || !doc.HasMember("data") || !doc["data"].IsArray())
        return -1;
    return int(doc["data"].Size());
}

// A loopback address of this run's own, apart from the tests' ones: the development server takes
// fixed ports.
QString ownLoopbackAddress()
{
    const auto pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.201.%1.%2").arg((pid / 250) % 250 + 1).arg(pid % 250 + 1);
}

bool waitForServer(const QString &host)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(host, 4991);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(100);
    }
    return false;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "client"))
        return runClient(argc, argv, QString::fromLatin1(argv[2]), std::atoi(argv[3]));

    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        std::printf("curl is not installed: nothing to compare with\n");
        return 0;
    }
    const QString host = argc > 2 && !std::strcmp(argv[1], "--host") ? QString::fromLatin1(argv[2])
                                                                     : ownLoopbackAddress();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/korvan-devserver"),
        { QStringLiteral("--host"), host, QStringLiteral("--promoters"),
            QString::number(promoters) });
    if (!server.waitForStarted() || !waitForServer(host)) {
        std::fprintf(stderr, "korvan-devserver did not start on %s\n", qPrintable(host));
        return 1;
    }

    const QString url = listUrl(host);
    const QByteArray reply = download(url);
    const int rows = rowsOf(reply);
    std::printf("reply: %.1f MB, %d promoters, server on %s, platform %s\n", reply.size() / 1e6,
        rows, qPrintable(host), qgetenv("QT_QPA_PLATFORM").constData());
    if (rows < promoters) {
        std::fprintf(stderr, "the list is not the one asked for\n");
        return 1;
    }

    const QString self = QCoreApplication::applicationFilePath();
    // The first run warms the file cache and the server. A failed run ends the benchmark; the
    // server goes with `server`.
    if (!timeClient(self, host, rows))
        return 1;
    std::vector<double> firstPaint, lastRow, curl, dom, baseline, ratios;
    for (int i = 0; i < rounds; ++i) {
        const auto timed = timeClient(self, host, rows);
        if (!timed)
            return 1;
        const ClientTimes &client = *timed;
        const auto download = timeCurl(url);
        if (!download)
            return 1;
        curl.push_back(*download);
        dom.push_back(timeDomParse(reply));
        firstPaint.push_back(client.firstPaintMs);
        lastRow.push_back(client.lastRowMs);
        baseline.push_back(curl.back() + dom.back());
        ratios.push_back(lastRow.back() / baseline.back());
        std::printf("round %d: program %.1f ms (first paint %.1f ms), curl %.1f ms + DOM %.1f ms\n",
            i + 1, client.lastRowMs, client.firstPaintMs, curl.back(), dom.back());
    }
    server.terminate();
    server.waitForFinished();

    std::printf("median of %d: OK to last row painted %.1f ms (first paint %.1f ms); "
                "curl %.1f ms + DOM parse %.1f ms = %.1f ms\n",
        rounds, median(lastRow), median(firstPaint), median(curl), median(dom), median(baseline));
    // Each round's figures are taken back to back, so the median of the rounds' ratios holds
    // when the machine's speed drifts during the run.
    const double ratio = median(ratios);
    std::printf("ratio %-28s / %-28s = %5.2fx (target <= 1.50x) %s\n", "LoginToLastPromoter",
        "CurlAndDomParse", ratio, ratio <= 1.5 ? "ok" : "OVER");
    benchLine("login to the 100,000th promoter", median(lastRow), "ms", "curl + DOM parse",
        median(baseline), 1.5, ratio);
    return 0;
}
