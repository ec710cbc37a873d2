#include "app/CommandLine.h"
#include "app/QtTranslation.h"
#include "app/TfDtModul.h"
#include "app/Version.h"
#include "main/TfMainForm.h"
#include "pickers/TfSelKota.h"
#include "pickers/TfSelTopTen.h"
#include "pickers/TfSelect.h"
#include "reports/TfReport.h"
#include "ui/FocusFrame.h"
#include "ui/WaitWindow.h"
#include "ui/Windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const auto exitCode = answerCommandLine(argc, argv, stdout))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvan-cabang"));
    QApplication::setApplicationVersion(kfVersionInfo());
    installQtTranslation();
    QApplication::setStyle(ui::focusFrameStyle());
    ui::handBackActivation();
    ui::installWaitWindow();

    // Start-up order: the main window, then the data module and the long-lived windows; the main
    // window's first show checks the connection once everything exists.
    TfMainForm mainForm;
    TfDtModul dtModul;
    TfReport report(dtModul.ConTemp);

    TfSelect select(&mainForm);
    TfSelKota selKota(&mainForm);
    // Destroyed when it closes; the main window makes a new one for the next opening.
    new TfSelTopTen(&mainForm);
    mainForm.show();
    return app.exec();
}
