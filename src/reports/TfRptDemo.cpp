/*
 * Stages the branch's promoters like any report, then fetches the same period's test recap and
 * adds its counts through addTestCounts.
 */
#include "reports/TfRptDemo.h"

#include "api/Endpoints.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "reports/DemoStaging.h"

void TfRptDemo::stageRows(const ReportChoice &choice)
{
    ReportWindow::stageRows(choice);
    const ReportServers at = servers();
    addTestCounts(fDtModul->ConTemp,
        getUrlBytes(api::testRecapUrl(at.base, at.branch, choice.startDate, endDate(choice))));
}
