#include "session/TfUpdLogin.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "net/Http.h"
#include "session/SessionForm.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PasswordField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfUpdLogin::TfUpdLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fUpdLogin"));
    EdUser = session::promptEdit(QStringLiteral("EdUser"), QStringLiteral("Your's  User Name"),
        QStringLiteral("Your's  User Name"));
    EdUser->setReadOnly(true);
    EdPass = session::promptEdit(QStringLiteral("EdPass"), QStringLiteral("Your's  Password"),
        QStringLiteral("Your's  Password"));
    // It opens holding the current password: masked, as at the log-in.
    ui::makePasswordField(EdPass);
    EdNama = session::promptEdit(QStringLiteral("EdNama"), QStringLiteral("Your's  Full Name"),
        QStringLiteral("Your's Full Name"));
    EdNama->setReadOnly(true);
    // The fields that cannot be typed into look so.
    for (QLineEdit *fixed : { EdUser, EdNama }) {
        QPalette palette = fixed->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        fixed->setPalette(palette);
    }
    const auto buttons =
        session::layOutSessionDialog(this, QStringLiteral("Form Update Login User"),
            QStringLiteral("Please Update Password Here....."),
            { { QStringLiteral("User Name"), EdUser }, { QStringLiteral("Password"), EdPass },
                { QStringLiteral("Full Name"), EdNama } });
    cmdOK = buttons.ok;
    cmdClose = buttons.cancel;
    ui::connectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    ui::connectGuarded(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void TfUpdLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const TfDtModul &dt = *fDtModul;
    EdUser->setText(dt.pm_User);
    EdNama->setText(dt.pm_Nama);
    EdPass->setText(dt.pm_Pass);
    EdPass->setFocus();
}

void TfUpdLogin::cmdOKClick()
{
    const auto credentials = session::filledCredentials(EdUser, EdPass, cmdClose);
    if (!credentials)
        return;
    // A failed request or an unreadable reply reaches the error box; the dialog stays open.
    QString status;
    try {
        status = Update_Dt(
            api::updUserPassUrl(fDtModul->sURlNode, credentials->user, credentials->pass));
    } catch (const AnswerLostError &lost) {
        // The session keeps the password it has; the user may try again or cancel.
        ui::showTask(QString::fromLatin1(ui::AppTitle),
            QStringLiteral("Jawaban server atas penggantian password tidak diterima utuh (%1)."
                           "\n\nHasilnya tidak diketahui: password mungkin sudah berganti, "
                           "mungkin belum. Sesi ini tetap memakai password yang lama.")
                .arg(lost.message()));
        EdPass->setFocus();
        return;
    }
    if (status != QLatin1String("OK")) {
        // Refused: the session keeps the old password and the user may try again or cancel.
        // The server's answer says why, as a refused transfer or edit does.
        ui::showTask(QString::fromLatin1(ui::AppTitle),
            QStringLiteral("Password Gagal Di-Update......!\nPassword ditolak server: ") + status);
        EdPass->setFocus();
        return;
    }
    ui::showTask(
        QString::fromLatin1(ui::AppTitle), QStringLiteral("Password Sudah Di-Update......!"));
    fDtModul->pm_Pass = credentials->pass;
    fDtModul->pm_Nama = EdNama->text().trimmed();
    if (fMainForm)
        fMainForm->lblNama->setText(fDtModul->pm_Nama);
    accept();
}

QString TfUpdLogin::Update_Dt(const QString &aURL)
{
    return api::readStatus(getUrlBytes(aURL), "Pesan");
}
