#pragma once

#include "vouchers/LostTransfer.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The branch's balances, written by the opener and read by the transfer window's checks.
extern qint32 nSaldoB; // paid vouchers
extern qint32 nSaldoF; // free vouchers

// Voucher transfer entry: moves paid and free vouchers from the branch's stock to the promoter
// shown in the main window. It closes with OK only once the server has recorded the transfer;
// a refusal keeps it open with what the user entered. A transfer whose answer was lost is settled
// by reading the balances again (vouchers/LostTransfer.h). Destroyed on close.
class TfEntVoucher final : public QDialog
{
    Q_OBJECT

public:
    explicit TfEntVoucher(QWidget *parent = nullptr);

    // The whole amounts entered; after OK, what the server has moved.
    qint64 paidAmount() const;
    qint64 freeAmount() const;
    // After OK: the promoter's and the branch's balances as the server now holds them.
    const vouchers::Balances &balancesAfter() const { return m_after; }

    QLineEdit *EdKodeID = nullptr;
    QSpinBox *SaldoB = nullptr, *SaldoF = nullptr; // the promoter's balances
    QLineEdit *SkBayar = nullptr, *SkFree = nullptr;
    QLineEdit *EdDispos = nullptr, *EdKet = nullptr;
    QDateEdit *EdTgl = nullptr;
    QPushButton *btnSave = nullptr, *btnCancel = nullptr;

Q_SIGNALS:
    // The balances read again after a transfer of unknown outcome, for the main window to show.
    void serverBalancesRead(const vouchers::Balances &balances);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBalances();
    QWidget *buildEntry();
    QLineEdit *amountEdit(const char *name);

    void btnSaveClick();
    QString KirimData(const QString &aURL);
    // The balances the transfer starts from: the promoter's shown here, the branch's of the opener.
    vouchers::Balances balancesBefore() const;
    // The answer to the transfer from `before` was lost: reads the balances again and says what
    // became of it; closes as after OK when it was recorded.
    void settleLostAnswer(const vouchers::Balances &before, const QString &lost);
    // The leave-field check of one amount field, repeated by the save: false when it refused.
    bool checkAmount(QLineEdit *field);
    // An input check failed: says why and puts the focus back into the field.
    void refuse(QWidget *field, const QString &text);

    vouchers::Balances m_after;
};
