#pragma once

#include "reports/ReportWindow.h"

// The paid and free tests of a day or a period per promoter of the branch.
class TfRptTesRek final : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfRptTesRek(QWidget *parent = nullptr)
        : ReportWindow(reports::testRecap(), pKom, parent)
    {
    }

    // The promoter caption of the last print, kept while the program runs.
    static inline QString pKom;
};
