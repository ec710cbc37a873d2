// Cold start to the first painted main window against a bare Qt window started the same way, and
// against one that shows a label.
// Without arguments it starts itself again and again in each mode and prints the medians;
// "main", "bare" or "label" runs one start and quits at the first paint.
#include "BenchLine.h"

#include "app/TfDtModul.h"
#include "main/TfMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Ends the process right after the window's first paint, before any work that the paint may
// have queued, so both kinds of window are timed to the same moment.
class QuitOnFirstPaint final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

enum class Mode
{
    Main,
    Bare,
    Label
};

int runOnce(int argc, char **argv, Mode mode)
{
    QApplication app(argc, argv);
    QuitOnFirstPaint quit;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TfDtModul> dtModul;
    if (mode == Mode::Main) {
        window = std::make_unique<TfMainForm>();
        dtModul = std::make_unique<TfDtModul>();
    } else {
        window = std::make_unique<QWidget>();
        window->setWindowState(Qt::WindowMaximized);
        // A window that shows any text pays for loading the fonts, which an empty one never does.
        if (mode == Mode::Label)
            new QLabel(QStringLiteral("Korvan"), window.get());
    }
    window->installEventFilter(&quit);
    window->show();
    return app.exec();
}

double medianStartMs(const char *self, const char *mode, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess start;
        start.setStandardOutputFile(QProcess::nullDevice());
        start.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        start.start(QString::fromLocal8Bit(self), { QString::fromLatin1(mode) });
        start.waitForFinished();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "main"))
        return runOnce(argc, argv, Mode::Main);
    if (argc > 1 && !std::strcmp(argv[1], "bare"))
        return runOnce(argc, argv, Mode::Bare);
    if (argc > 1 && !std::strcmp(argv[1], "label"))
        return runOnce(argc, argv, Mode::Label);

    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QCoreApplication app(argc, argv);
    const int runs = 11;
    medianStartMs(argv[0], "bare", 2); // warm the file cache
    const double bare = medianStartMs(argv[0], "bare", runs);
    const double label = medianStartMs(argv[0], "label", runs);
    const double main = medianStartMs(argv[0], "main", runs);
    std::printf(
        "cold start to first paint, median of %d: main window %.1f ms, bare window %.1f ms, "
        "bare window with one label %.1f ms\n",
        runs, main, bare, label);
    std::printf("ratio %-28s / %-28s = %5.2fx (target <= 1.50x) %s\n", "MainWindowStart",
        "BareWindowStart", main / bare, main / bare <= 1.5 ? "ok" : "OVER");
    std::printf(
        "ratio %-28s / %-28s = %5.2fx\n", "MainWindowStart", "LabelWindowStart", main / label);
    // The table compares with the window that shows one text: every real window loads the fonts,
    // which an empty one never does (7 to 10 ms here, a third of the whole start).
    benchLine("cold start to first paint", main, "ms", "window with one label", label, 1.5);
    return 0;
}
