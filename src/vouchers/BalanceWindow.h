#pragma once

#include "ui/ViewWindow.h"

class QTimer;
class StringGridModel;

// The columns of a voucher list over rows read by api::readVouchersHeld(): the running number, the
// date a day after the server's, the voucher's id. Both are made only for the rows looked at.
void setVoucherColumns(StringGridModel &model);

// The voucher balance view: voucher by voucher, the paid and the free vouchers a holder still has.
// The branch's (TfSaldo) and a promoter's (TfSaldoPro) differ only in their heading and hint line.
// The opener puts the server host into lblHost and the holder's code into lblNama, which the
// window reads back when it loads.
class BalanceWindow : public ViewWindow
{
    Q_OBJECT

public:
    // Fetches the vouchers held from `url` and fills both lists with their counts.
    void load_Data(const QString &url);

    QLabel *lblHost;
    QLabel *lblNama;
    QLabel *lblNotice;
    QLabel *lblJml;
    QLabel *lblFree;
    StringGrid *ASGJml;
    StringGrid *ASGFre;

protected:
    BalanceWindow(
        const QString &name, const QString &heading, const QString &hint, QWidget *parent);

    void FormShow() override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_blink;
};
