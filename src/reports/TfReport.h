#pragma once

#include "reports/StagingRows.h"
#include "reports/engine/Report.h"
#include "reports/staging/StagingQuery.h"

#include <QObject>

class StagingConnection;
class QWidget;

// The report holder (fReport): the report engine frxReport1 and the staging query qTrRep, which
// templates read under the dataset name "frxDBRep". A report window loads its template, sets its
// variable callback, opens qTrRep on its staging table and shows the report.
class TfReport final : public QObject
{
    Q_OBJECT

public:
    static constexpr auto DatasetName = "frxDBRep";

    explicit TfReport(StagingConnection &connection, QObject *parent = nullptr);
    ~TfReport() override;

    // The template at `relativePath` in the program folder ("Report/DafVoucher.fr3"; "\" works
    // as a separator too). Throws ReportError naming the file when it is missing, unreadable or
    // not a valid template; no template is loaded then, so the next show fails too rather than
    // print another report's template.
    void loadTemplate(const QString &relativePath);
    // Asked for each variable the template uses, while the report is shown.
    void setVariableCallback(report::VariableCallback callback);
    // Lays out the open qTrRep with the loaded template and shows the preview modally over
    // `parent` (the active window when none); returns when the preview is closed. Throws
    // ReportError without a template or when the template names a column qTrRep lacks.
    // `exportName` is the file name the preview's export suggests.
    void showReport(QWidget *parent = nullptr, const QString &exportName = {});

    report::Report frxReport1;
    StagingQuery qTrRep;

private:
    std::shared_ptr<StagingRows> m_rows;
};

extern TfReport *fReport;
