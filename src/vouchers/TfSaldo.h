/*
 * Branch balance window: a BalanceWindow with the branch heading and a hint to press Check
 * Balance.
 */
#pragma once

#include "vouchers/BalanceWindow.h"

// The branch's own vouchers.
class TfSaldo final : public BalanceWindow
{
    Q_OBJECT

public:
    explicit TfSaldo(QWidget *parent = nullptr)
        : BalanceWindow(QStringLiteral("fSaldo"),
            QStringLiteral("Form Set Balance Vouchers (Cabang)"),
            QStringLiteral("Press [Check Balance] To View Current Balance"), parent)
    {
    }
};
