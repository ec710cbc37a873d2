#include "session/TfLogin.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"
#include "ui/PasswordField.h"

#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *promptEdit(const QString &name, const QString &prompt, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(prompt);
    edit->setToolTip(prompt);
    return edit;
}

} // namespace

TfLogin::TfLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fLogin"));
    setFixedSize(301, 235);

    auto *heading = new QLabel(QStringLiteral("Form Login User"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    ui::setFontLook(heading, 1.4);
    auto *banner = new QLabel(QStringLiteral("Please Login Here....."), this);

    EdUser = promptEdit(QStringLiteral("EdUser"), QStringLiteral("Your's  User Name"), this);
    EdPass = promptEdit(QStringLiteral("EdPass"), QStringLiteral("Your's  Password"), this);
    ui::makePasswordField(EdPass);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdOK->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User Name"), EdUser);
    form->addRow(QStringLiteral("Password"), EdPass);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    QVBoxLayout *layout = ui::framedLayout(this);
    layout->addWidget(heading);
    layout->addWidget(banner);
    layout->addStretch();
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(EdUser, EdPass);
    setTabOrder(EdPass, cmdOK);
    setTabOrder(cmdOK, cmdClose);

    ui::connectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    ui::connectGuarded(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
    ui::installEnterAsTab(this);
    ui::installHeaderDrag(this);
}

void TfLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void TfLogin::cmdOKClick()
{
    if (cmdClose->hasFocus())
        return;
    const QString user = EdUser->text().trimmed();
    if (user.isEmpty()) {
        ui::showInformation(QStringLiteral("User Name Belum Diisi......!"));
        EdUser->setFocus();
        return;
    }
    const QString pass = EdPass->text().trimmed();
    if (pass.isEmpty()) {
        ui::showInformation(QStringLiteral("Password ID Belum Diisi......!"));
        EdPass->setFocus();
        return;
    }
    Ambil_Dt(user, pass);
    if (!fDtModul->pm_User.isEmpty()) {
        accept();
        return;
    }
    ui::showTask(QString::fromLatin1(ui::AppTitle),
        QStringLiteral("User Name/Password Salah, Silakan Login Lagi......!"));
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
