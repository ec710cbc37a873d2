// Cold start to the first painted main window against a bare Qt window started the same way.
// Without arguments it starts itself again and again in both modes and prints the medians;
// "main" or "bare" runs one start and quits at the first paint.
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class QuitOnFirstPaint final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

int runOnce(int argc, char **argv, bool mainWindow)
{
    QApplication app(argc, argv);
    QuitOnFirstPaint quit;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TfDtModul> dtModul;
    if (mainWindow) {
        window = std::make_unique<TfMainForm>();
        dtModul = std::make_unique<TfDtModul>();
    } else {
        window = std::make_unique<QWidget>();
        window->setWindowState(Qt::WindowMaximized);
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
    if (argc > 1 && (!std::strcmp(argv[1], "main") || !std::strcmp(argv[1], "bare")))
        return runOnce(argc, argv, !std::strcmp(argv[1], "main"));

    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QCoreApplication app(argc, argv);
    const int runs = 11;
    medianStartMs(argv[0], "bare", 2); // warm the file cache
    const double bare = medianStartMs(argv[0], "bare", runs);
    const double main = medianStartMs(argv[0], "main", runs);
    std::printf(
        "cold start to first paint, median of %d: main window %.1f ms, bare window %.1f ms\n", runs,
        main, bare);
    std::printf("ratio %-28s / %-28s = %5.2fx (target <= 1.50x) %s\n", "MainWindowStart",
        "BareWindowStart", main / bare, main / bare <= 1.5 ? "ok" : "OVER");
    return 0;
}
