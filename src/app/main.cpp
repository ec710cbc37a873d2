#include "app/TfDtModul.h"
#include "app/Version.h"
#include "main/TfMainForm.h"
#include "pickers/TfSelKota.h"
#include "pickers/TfSelect.h"
#include "ui/Windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(programVersion());
    ui::handBackActivation();

    // Start-up order: the main window, then the data module and the long-lived windows; the main
    // window's first show checks the connection once everything exists.
    TfMainForm mainForm;
    TfDtModul dtModul;

    TfSelect select(&mainForm);
    TfSelKota selKota(&mainForm);
    mainForm.show();
    return app.exec();
}
