#pragma once

#include "reports/ReportWindow.h"

// The voucher transfers of a day or a period, of the whole branch or of one promoter.
class TfRptVoucher final : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfRptVoucher(QWidget *parent = nullptr)
        : ReportWindow(reports::voucherTransfers(), pKom, parent)
    {
    }

    // The promoter caption of the last print, kept while the program runs.
    static inline QString pKom;
};
