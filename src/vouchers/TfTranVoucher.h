#pragma once

#include "ui/ViewWindow.h"

// A promoter's voucher transfers in the current calendar month. The opener puts the promoter's
// code, as the main window shows it, into lblPer; the window reads it back, trimmed, when it loads.
class TfTranVoucher final : public ViewWindow
{
    Q_OBJECT

public:
    explicit TfTranVoucher(QWidget *parent = nullptr);

    // Shows this month's period and fills the list with the promoter's transfers in it.
    void Load_Det(const QString &code);

    QLabel *lblPer;
    QLabel *lblPer2;
    StringGrid *AsgDetail;

protected:
    void FormShow() override;
};
