#pragma once

#include "reports/ReportWindow.h"

// The demo report: the branch's promoters by area with the paid and free tests of a day or a
// period. It shows every band and item kind a template can use, and lets a new user try the
// preview, its exports and printing on the branch's own data.
class TfRptDemo final : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfRptDemo(QWidget *parent = nullptr)
        : ReportWindow(reports::demo(), pKom, parent)
    {
    }

    static inline QString pKom;

protected:
    void stageRows(const ReportChoice &choice) override;
};
