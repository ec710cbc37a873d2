#pragma once

#include "vouchers/BalanceWindow.h"

// The vouchers of the promoter selected in the main window.
class TfSaldoPro final : public BalanceWindow
{
    Q_OBJECT

public:
    explicit TfSaldoPro(QWidget *parent = nullptr)
        : BalanceWindow(QStringLiteral("fSaldoPro"),
            QStringLiteral("Form Set Balance Vouchers (Promotor)"), QString(), parent)
    {
    }
};
