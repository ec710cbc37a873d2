// korvan-soak: the real client's windows, in this process on the offscreen platform, go through
// a bounded number of cycles of everyday work against a development server (SoakCycle), while the
// process's resident memory, open file handles and live widgets are measured after a warm-up and
// at the end: none may grow beyond noise, and no message box may appear. A Linux-only
// development tool (it reads /proc/self); run it through `./dev soak [cycles]`.
#include "Driving.h"
#include "ProcessFigures.h"
#include "SoakCycle.h"

#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "pickers/TfSelKota.h"
#include "pickers/TfSelTopTen.h"
#include "pickers/TfSelect.h"
#include "reports/TfReport.h"
#include "ui/Messages.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr auto Usage =
    "Usage: korvan-soak HOST [CYCLES [STEP,...]]\n"
    "Runs the client's windows against the development server on HOST (a\n"
    "loopback address) for CYCLES cycles (default 2000), each of all steps or of\n"
    "the steps named. Linux only.\n";
constexpr int DefaultCycles = 2000;
constexpr int WarmUpCycles = 50;
constexpr int ProgressLines = 20;
constexpr int FaultsShown = 20;
constexpr std::chrono::minutes LongestCycle(3);
// The style caches its drawings of buttons and header sections in Qt's pixmap cache under keys
// that hold the palette, and every new window has palettes of its own. Qt 6.4 keeps the key of
// every drawing the cache has dropped, 1 to 2 KB a window opened, for good: growth of Qt's, not
// of the program's, which hid the program's own. The soak therefore runs with the cache off.
constexpr int PixmapCacheKb = 0;

void print(const QString &line)
{
    std::printf("soak: %s\n", qPrintable(line));
    std::fflush(stdout);
}

QString figuresText(const ProcessFigures &figures)
{
    return QStringLiteral("RSS %1 MB, handles %2, widgets %3")
        .arg(figures.residentMb, 0, 'f', 1)
        .arg(figures.openHandles)
        .arg(figures.widgets);
}

// Runs the cycles one per turn of the main event loop, as a user's clicks come, so that windows
// deleted later are gone before the next cycle; quits the loop with the verdict.
class Soak final
{
public:
    Soak(TfMainForm &form, int cycles, const QDir &exports)
        : m_cycles(cycles)
        , m_warmUp(std::min(WarmUpCycles, cycles / 2))
        , m_progressEvery(std::max(1, cycles / ProgressLines))
        , m_cycle(form, exports)
    {
    }

    void start()
    {
        m_clock.start();
        // A modal window nobody answers would block the soak for good: it gives up instead.
        m_watchdog.callOnTimeout([this] {
            if (std::chrono::milliseconds(m_cycleClock.elapsed()) < LongestCycle)
                return;
            print(QStringLiteral("FAULT cycle %1 hangs in the step \"%2\"; giving up")
                      .arg(m_done - 1)
                      .arg(m_cycle.currentStep()));
            std::_Exit(1);
        });
        m_watchdog.start(std::chrono::seconds(1));
        next();
    }

    SoakCycle &cycle() { return m_cycle; }

    QStringList messages; // every message box that would have been shown

private:
    void next()
    {
        if (m_done == m_warmUp) {
            m_start = measureProcess();
            print(QStringLiteral("after %1 warm-up cycles: %2")
                      .arg(m_done)
                      .arg(figuresText(m_start)));
        }
        if (m_done == m_cycles) {
            finish();
            return;
        }
        m_cycleClock.start();
        m_cycle.run(m_done++);
        if (m_done % m_progressEvery == 0)
            print(QStringLiteral("cycle %1/%2, %3, %4 ms a cycle")
                      .arg(m_done)
                      .arg(m_cycles)
                      .arg(figuresText(measureProcess()))
                      .arg(m_clock.elapsed() / m_done));
        QTimer::singleShot(0, [this] { next(); });
    }

    void finish()
    {
        const ProcessFigures end = measureProcess();
        const qint64 ms = m_clock.elapsed();
        print(QStringLiteral("%1 cycles in %2 s, %3 ms a cycle")
                  .arg(m_cycles)
                  .arg(ms / 1000.0, 0, 'f', 1)
                  .arg(ms / std::max(1, m_cycles)));
        for (const auto &[name, stepMs] : m_cycle.stepTimes())
            print(QStringLiteral("  %1: %2 ms a cycle")
                      .arg(name)
                      .arg(double(stepMs) / std::max(1, m_cycles), 0, 'f', 1));
        QStringList faults = m_cycle.faults();
        for (const QString &text : messages)
            faults << QStringLiteral("message box: ") + text;
        for (const QString &fault : faults.mid(0, FaultsShown))
            print(QStringLiteral("FAULT ") + fault);
        if (faults.size() > FaultsShown)
            print(QStringLiteral("... and %1 more faults").arg(faults.size() - FaultsShown));
        const bool steady = withinNoise(m_start, end);
        print(QStringLiteral("threshold: %1 (measured from cycle %2)")
                  .arg(noiseThreshold())
                  .arg(m_warmUp));
        print(QStringLiteral("widgets start %1 end %2, %3 faults, %4 message boxes")
                  .arg(m_start.widgets)
                  .arg(end.widgets)
                  .arg(m_cycle.faults().size())
                  .arg(messages.size()));
        print(QStringLiteral("%1 cycles, RSS start %2 MB end %3 MB, handles start %4 end %5: %6")
                  .arg(m_cycles)
                  .arg(m_start.residentMb, 0, 'f', 1)
                  .arg(end.residentMb, 0, 'f', 1)
                  .arg(m_start.openHandles)
                  .arg(end.openHandles)
                  .arg(steady ? QStringLiteral("OK") : QStringLiteral("GROWTH")));
        QCoreApplication::exit(steady && faults.isEmpty() ? 0 : 1);
    }

    const int m_cycles;
    const int m_warmUp;
    const int m_progressEvery;
    SoakCycle m_cycle;
    int m_done = 0;
    ProcessFigures m_start;
    QElapsedTimer m_clock;
    QElapsedTimer m_cycleClock;
    QTimer m_watchdog;
};

QtMessageHandler qtMessages = nullptr;

// The offscreen platform says on every window shown that it cannot pass size hints on.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qtMessages && !message.contains(QLatin1StringView("propagateSizeHints")))
        qtMessages(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    const int cycles = argc > 2 ? std::atoi(argv[2]) : DefaultCycles;
    if (argc < 2 || argc > 4 || cycles < 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    qputenv("KORVAN_DEFAULT_SERVER", argv[1]);
    QApplication app(argc, argv);
    qtMessages = qInstallMessageHandler(dropPlatformNoise);
    ui::handBackActivation();
    QPixmapCache::setCacheLimit(PixmapCacheKb);

    // A folder of its own, so the soak neither reads nor writes the build's BD1.ini; the report
    // templates are the build's.
    QTemporaryDir folder;
    QTemporaryDir exports;
    if (!folder.isValid() || !exports.isValid()
        || !QFile::link(
            programFile(QStringLiteral("Report")), QDir(folder.path()).filePath("Report"))) {
        std::fputs("korvan-soak: cannot make its temporary folders\n", stderr);
        return 1;
    }
    setProgramFolder(folder.path());

    // The client's start-up, as its main() does it.
    TfMainForm form;
    TfDtModul dtModul;
    TfReport report(dtModul.ConTemp);
    TfSelect select(&form);
    TfSelKota selKota(&form);
    new TfSelTopTen(&form);

    Soak soak(form, cycles, QDir(exports.path()));
    if (argc > 3) {
        const QStringList steps = QString::fromLocal8Bit(argv[3]).split(u',');
        for (const QString &step : steps) {
            if (!soak.cycle().stepNames().contains(step)) {
                std::fprintf(stderr, "korvan-soak: no step %s; the steps are %s\n",
                    qPrintable(step), qPrintable(soak.cycle().stepNames().join(u',')));
                return 2;
            }
        }
        soak.cycle().onlySteps(steps);
    }
    ui::setMessageRecorder([&soak](ui::MessageKind, const QString &title, const QString &text) {
        soak.messages << title + QStringLiteral(": ") + text;
    });
    form.show();
    if (!driving::waitFor(
            [&] { return form.lblKet->text() == QLatin1String("Anda Terkoneksi Ke SERVER"); })) {
        std::fprintf(stderr, "korvan-soak: no development server answers on %s\n", argv[1]);
        return 1;
    }
    if (!driving::logIn(form)) {
        std::fputs("korvan-soak: the first login failed\n", stderr);
        return 1;
    }
    QTimer::singleShot(0, [&soak] { soak.start(); });
    return app.exec();
}
