#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The login dialog: sends user and password to the server and fills the session values from the
// reply. It stays open until a login succeeds or the user cancels.
class TfLogin final : public QDialog
{
    Q_OBJECT

public:
    explicit TfLogin(QWidget *parent = nullptr);

    void cmdOKClick();
    void cmdCloseClick() { reject(); }

protected:
    // Escape does not close the dialog: only OK and Cancel do.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Asks the server and fills the session values; pm_User stays empty when it refused.
    void Ambil_Dt(const QString &user, const QString &pass);

    QLineEdit *EdUser;
    QLineEdit *EdPass;
    QPushButton *cmdOK;
    QPushButton *cmdClose;
};
