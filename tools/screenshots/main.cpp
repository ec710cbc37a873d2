// Renders the main window against a running development server into PNG files, so the README's
// pictures always show the program as it is. Run through `./dev screenshots`.
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    for (int waited = 0; !done() && waited < ms; waited += 10) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return done();
}

bool save(QWidget *window, const QString &path)
{
    QCoreApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    TfMainForm form;
    TfDtModul dtModul;
    form.show();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    if (!waitFor([&] { return form.lblKet->text() != QLatin1String("lblKet"); })) {
        std::fprintf(stderr, "the main window never checked the connection\n");
        return 1;
    }
    bool ok = save(&form, out.filePath("main-logged-out.png"));

    // The login dialog is modal: answer it from the event loop that exec() runs.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *login = QApplication::activeModalWidget();
        if (!login)
            return;
        answer.stop();
        login->findChild<QLineEdit *>(QStringLiteral("EdUser"))->setText(QStringLiteral("demo"));
        login->findChild<QLineEdit *>(QStringLiteral("EdPass"))->setText(QStringLiteral("demo"));
        login->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    answer.start(20);
    form.cmdLogin->click();
    ok = waitFor([&] { return form.pnMenu->isVisible(); }) && ok;
    ok = save(&form, out.filePath("main-logged-in.png")) && ok;
    return ok ? 0 : 1;
}
