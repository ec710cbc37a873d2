#pragma once

#include "reports/ReportWindow.h"

// The tests taken on a day or in a period, in the whole branch or with one promoter's vouchers.
class TfRptTesDet final : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfRptTesDet(QWidget *parent = nullptr)
        : ReportWindow(reports::testResults(), pKom, parent)
    {
    }

    // The promoter caption of the last print, kept while the program runs.
    static inline QString pKom;
};
