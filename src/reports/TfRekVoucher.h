#pragma once

#include "reports/ReportWindow.h"

// The branch's voucher transfers of a day or a period per disposition and promoter.
class TfRekVoucher final : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfRekVoucher(QWidget *parent = nullptr)
        : ReportWindow(reports::voucherRecap(), pKom, parent)
    {
    }

    // The promoter caption of the last print, kept while the program runs.
    static inline QString pKom;
};
