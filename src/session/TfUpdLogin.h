#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The logged-in user changes the own password. The dialog shows the session's user name, full
// name and current password (in clear); only the password can be typed into. Made on first use and
// kept for the next.
class TfUpdLogin final : public QDialog
{
    Q_OBJECT

public:
    explicit TfUpdLogin(QWidget *parent = nullptr);

    void cmdOKClick();
    // Asks the server to set the password; the reply's status ("OK" when it did).
    QString Update_Dt(const QString &aURL);

    QLineEdit *EdUser;
    QLineEdit *EdPass;
    QLineEdit *EdNama;
    QPushButton *cmdOK;
    QPushButton *cmdClose;

protected:
    void showEvent(QShowEvent *event) override;
};
