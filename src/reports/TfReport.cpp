/*
 * Keeps the one report engine and the staging query that templates read as "frxDBRep", and
 * publishes itself through the global fReport while it lives. A template is loaded by relative
 * path, the variable callback set, and showReport prepares the open query's rows and shows them in
 * a modal preview.
 */
#include "reports/TfReport.h"

#include "app/ProgramFolder.h"
#include "net/WaitCursor.h"
#include "reports/ReportError.h"
#include "reports/preview/TfPreview.h"

#include <QApplication>

TfReport *fReport = nullptr;

// m_rows wraps qTrRep by reference, so qTrRep must be constructed first, as the member order
// ensures.
TfReport::TfReport(StagingConnection &connection, QObject *parent)
    : QObject(parent)
    , frxReport1(QString::fromLatin1(DatasetName))
    , qTrRep(connection)
    , m_rows(std::make_shared<StagingRows>(qTrRep))
{
    setObjectName(QStringLiteral("fReport"));
    fReport = this;
}

TfReport::~TfReport()
{
    // The global is cleared only if it still points at this holder.
    if (fReport == this)
        fReport = nullptr;
}

void TfReport::loadTemplate(const QString &relativePath)
{
    // Installations write "Report\DafVoucher.fr3"; "/" serves on every system.
    QString path = relativePath;
    // "Report\\DafVoucher.fr3" becomes "Report/DafVoucher.fr3".
    path.replace(u'\\', u'/');
    reportAction([&] { frxReport1.loadFromFile(programFile(path)); });
}

void TfReport::setVariableCallback(report::VariableCallback callback)
{
    frxReport1.setVariableCallback(std::move(callback));
}

void TfReport::showReport(QWidget *parent, const QString &exportName)
{
    if (!qTrRep.isOpen())
        throw ReportError(
            QStringLiteral("Dataset %1 belum dibuka.").arg(QLatin1StringView(DatasetName)));
    std::shared_ptr<const report::PreparedReport> prepared;
    {
        WaitCursor wait;
        // Engine errors during preparation arrive as ReportError through reportAction.
        prepared = reportAction([&] { return frxReport1.prepare(m_rows); });
    }
    // Falls back to the active window when no parent is given.
    TfPreview preview(std::move(prepared), parent ? parent : QApplication::activeWindow());
    preview.setExportName(exportName);
    preview.exec();
}
