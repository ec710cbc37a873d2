#include "app/TfDtModul.h"
#include "app/Version.h"
#include "main/TfMainForm.h"
#include "reports/TfReport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(programVersion());

    // Start-up order: the main window, the data module, the report holder; the main window's
    // first show checks the connection once everything exists.
    TfMainForm mainForm;
    TfDtModul dtModul;
    TfReport report(dtModul.ConTemp);
    mainForm.show();
    return app.exec();
}
