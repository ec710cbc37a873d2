#pragma once

#include "reports/ReplyStaging.h"

#include <QString>

struct ReportChoice;

// Where the report requests go: sURlNode, the default server address (whose port 9902 answers
// the branch's voucher lists, whatever hosts BD1.ini names) and the logged-in branch.
struct ReportServers
{
    QString base;
    QString reportHost;
    QString branch;
};

// Everything that tells one report window from another.
struct ReportKind
{
    const char *window; // the instance name, "fRptVoucher"
    QString title; // the title band
    int height; // the window's height in pixels; all are 394 wide
    bool offersPromoter; // the toggle "All"/"Promotor" and the code box are shown
    QString templatePath; // beside the program, "Report\DafVoucher.fr3"
    const StagingPlan &staging;
    // The request address for what the user chose.
    QString (*url)(const ReportChoice &choice, const ReportServers &servers);
};

namespace reports {

// Voucher transfers of a day or a period: the branch's, or one promoter's (TfRptVoucher).
const ReportKind &voucherTransfers();
// The branch's voucher transfers per disposition and promoter (TfRekVoucher).
const ReportKind &voucherRecap();
// The tests taken: the branch's, or those of one promoter's vouchers (TfRptTesDet).
const ReportKind &testResults();
// Paid and free tests per promoter of the branch (TfRptTesRek).
const ReportKind &testRecap();
// The branch's promoters by area with their tests of the period (TfRptDemo).
const ReportKind &demo();

} // namespace reports
