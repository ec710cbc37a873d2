/*
 * The login dialog builds its two fields on the shared session layout; OK checks the entries, asks
 * the server, and accepts only when the reply has filled pm_User in the data module. On a refusal
 * it clears the session values and keeps the dialog open for another try.
 */
#include "session/TfLogin.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "session/SessionForm.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PasswordField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfLogin::TfLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fLogin"));
    EdUser = session::promptEdit(QStringLiteral("EdUser"), QStringLiteral("Your's  User Name"),
        QStringLiteral("Your's  User Name"));
    EdPass = session::promptEdit(QStringLiteral("EdPass"), QStringLiteral("Your's  Password"),
        QStringLiteral("Your's  Password"));
    ui::makePasswordField(EdPass);
    const auto buttons = session::layOutSessionDialog(this, QStringLiteral("Form Login User"),
        QStringLiteral("Please Login Here....."),
        { { QStringLiteral("User Name"), EdUser }, { QStringLiteral("Password"), EdPass } });
    cmdOK = buttons.ok;
    cmdClose = buttons.cancel;
    ui::connectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    ui::connectGuarded(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
}

void TfLogin::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler would reject on Escape; returning before it is reached keeps the
    // dialog open.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void TfLogin::cmdOKClick()
{
    const auto credentials = session::filledCredentials(EdUser, EdPass, cmdClose);
    if (!credentials)
        return;
    Ambil_Dt(credentials->user, credentials->pass);
    // Ambil_Dt leaves pm_User empty on every refusal, so it alone decides whether the login
    // succeeded.
    if (!fDtModul->pm_User.isEmpty()) {
        accept();
        return;
    }
    ui::showTask(QString::fromLatin1(ui::AppTitle),
        QStringLiteral("User Name/Password Salah, Silakan Login Lagi......!"));
    // The refused reply may still have filled these, so they are cleared before the next try.
    fDtModul->pm_User.clear();
    fDtModul->pm_Pass.clear();
    fDtModul->pm_Nama.clear();
    fDtModul->pm_Kode.clear();
    EdUser->setFocus();
}

void TfLogin::Ambil_Dt(const QString &user, const QString &pass)
{
    // A transport failure is not caught here: the error box shows it and the dialog stays open.
    const QByteArray reply = getUrlBytes(api::loginUrl(fDtModul->sURlNode, user, pass));
    const api::LoginReply login = api::readLogin(reply);
    TfDtModul &dt = *fDtModul;
    // Each reply field is paired with the session value it fills; a field absent from the reply
    // leaves its value as it was, so a reply without Status keeps the previous pm_Sta.
    const std::pair<const std::optional<QString> &, QString &> targets[] = {
        { login.fields.Userid, dt.pm_User },
        { login.fields.Passid, dt.pm_Pass },
        { login.fields.Nama, dt.pm_Nama },
        { login.fields.Promid, dt.pm_Kode },
        { login.fields.Bagian, dt.pm_Bag },
        { login.fields.Status, dt.pm_Sta },
    };
    for (const auto &[value, target] : targets) {
        if (value)
            target = *value;
    }
    // An unreadable reply, or one without the user or the branch, is a refusal, whatever it held.
    if (!api::grantsLogin(login))
        dt.pm_User.clear();
}
