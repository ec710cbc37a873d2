#pragma once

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
// a refusal keeps it open with what the user entered. Destroyed on close.
class TfEntVoucher final : public QDialog
{
    Q_OBJECT

public:
    explicit TfEntVoucher(QWidget *parent = nullptr);

    // The whole amounts entered; after OK, what the server has moved.
    qint64 paidAmount() const;
    qint64 freeAmount() const;

    QLineEdit *EdKodeID = nullptr;
    QSpinBox *SaldoB = nullptr, *SaldoF = nullptr; // the promoter's balances
    QLineEdit *SkBayar = nullptr, *SkFree = nullptr;
    QLineEdit *EdDispos = nullptr, *EdKet = nullptr;
    QDateEdit *EdTgl = nullptr;
    QPushButton *btnSave = nullptr, *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBalances();
    QWidget *buildEntry();
    QLineEdit *amountEdit(const char *name);

    void btnSaveClick();
    QString KirimData(const QString &aURL);
    // The leave-field check of one amount field, repeated by the save: false when it refused.
    bool checkAmount(QLineEdit *field);
    // An input check failed: says why and puts the focus back into the field.
    void refuse(QWidget *field, const QString &text);
};
