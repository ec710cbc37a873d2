#include "app/CommandLine.h"
#include "app/TfDtModul.h"
#include "app/Version.h"
#include "main/TfMainForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const auto exitCode = answerCommandLine(argc, argv, stdout))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvan-cabang"));
    QApplication::setApplicationVersion(kfVersionInfo());

    // Start-up order: the main window, then the data module; the main window's first show
    // checks the connection once everything exists.
    TfMainForm mainForm;
    TfDtModul dtModul;
    mainForm.show();
    return app.exec();
}
