#include "app/TfDtModul.h"
#include "app/Version.h"
#include "main/TfMainForm.h"
#include "pickers/TfSelTopTen.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(programVersion());

    // Start-up order: the main window, then the data module; the main window's first show
    // checks the connection once everything exists.
    TfMainForm mainForm;
    TfDtModul dtModul;
    // Destroyed when it closes; the main window makes a new one for the next opening.
    new TfSelTopTen(&mainForm);
    mainForm.show();
    return app.exec();
}
