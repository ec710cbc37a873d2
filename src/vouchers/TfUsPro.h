#pragma once

#include "ui/ViewWindow.h"

class QLineEdit;

// A promoter's data and key, display only: the opener copies the promoter's fields in, the window
// fetches the key and sends nothing back.
class TfUsPro final : public ViewWindow
{
    Q_OBJECT

public:
    explicit TfUsPro(QWidget *parent = nullptr);

    // Shows `code` in EdKode, formatted "AAA-AAA-99" in upper case when it has that form and as it
    // is otherwise (codes of another form are never cut short). The key is asked for this code.
    void setKode(const QString &code);
    // Fetches the promoter's key into EdPass.
    void Get_ItemID(const QString &code);

    QWidget *pnPromotor;
    QLineEdit *EdKode, *EdNama, *EdPemilik, *EdPhone, *EdEmail, *EdArea, *EdPass;

protected:
    void FormShow() override;

private:
    QString m_code;
};
