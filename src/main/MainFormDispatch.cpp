// What every menu item, button and header link of the main window opens or does, in one table.
#include "main/TfMainForm.h"

#include "app/TfDtModul.h"
#include "pickers/TfSelTopTen.h"
#include "session/TfUpdLogin.h"
#include "ui/Guard.h"
#include "ui/Windows.h"
#include "vouchers/TfSaldo.h"
#include "vouchers/TfSaldoPro.h"
#include "vouchers/TfTranVoucher.h"
#include "vouchers/TfUsPro.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

template <typename W>
void TfMainForm::openWindow(const QString &name, const std::function<void(W &)> &fill,
    const std::function<void(W &)> &accepted)
{
    W *window = ui::findOrCreateWindow<W>(name, this);
    Buat_FORM(window, name);
    if (fill)
        fill(*window);
    QMetaObject::Connection onAccepted;
    if (accepted)
        onAccepted = connect(window, &QDialog::accepted, this,
            [window, &accepted] { ui::guarded([&] { accepted(*window); }); });
    window->exec(); // a window destroyed on close is gone after this
    disconnect(onAccepted);
}

void TfMainForm::connectActions()
{
    struct Entry
    {
        const char *control;
        const char *window; // the window it opens, by name; none for actions of the main window
        std::function<void()> run;
    };
    // The balance views show the server host and read the holder's code back from lblNama.
    auto balanceOf = [this](const QString &code) {
        return [this, code](BalanceWindow &w) {
            w.lblHost->setText(lblHost->text());
            w.lblNama->setText(code);
        };
    };
    // Entries without a run step open windows that are not part of this build yet; their
    // controls stay disabled.
    const Entry table[] = {
        { "AdvGlassButton2", "fEntVoucher", {} },
        { "AdvGlassButton1", "fSaldo",
            [=, this] { openWindow<TfSaldo>("fSaldo", balanceOf(fDtModul->pm_Kode)); } },
        { "AdvGlassButton3", "fSaldoPro",
            [=, this] {
                openWindow<TfSaldoPro>("fSaldoPro", balanceOf(EdKode->text().trimmed()));
            } },
        { "AdvGlassButton4", "fUsPro",
            [this] {
                openWindow<TfUsPro>("fUsPro", [this](TfUsPro &w) {
                    w.setKode(EdKode->text());
                    w.EdNama->setText(EdNama->text());
                    w.EdPemilik->setText(EdPemilik->text());
                    w.EdPhone->setText(EdPhone->text());
                    w.EdEmail->setText(EdEmail->text());
                    w.EdArea->setText(EdArea->text());
                });
            } },
        { "AdvGlassButton9", "fTranVoucher",
            [this] {
                openWindow<TfTranVoucher>("fTranVoucher",
                    [this](TfTranVoucher &w) { w.lblPer->setText(EdKode->text()); });
            } },
        { "btnTopTen", "fSelTopTen",
            [this] {
                openWindow<TfSelTopTen>("fSelTopTen", [](TfSelTopTen &w) {
                    w.lblCapPro->setText("Top Ten Promotor (" + fDtModul->pm_Kode + ")");
                });
            } },
        { "btnSave", nullptr, {} }, // edit mode
        { "AdvGlassButton7", nullptr, {} }, // save the edit
        { "AdvGlassButton8", nullptr, {} }, // cancel the edit
        { "AdvGlassButton5", "fSelKota", {} },
        { "AdvGlassButton6", "fSelKota", {} },
        { "changePasswordAction", "fUpdLogin", [this] { openWindow<TfUpdLogin>("fUpdLogin"); } },
        { "cetakHasilTesAction", "fRptTesDet", {} },
        { "reportTranVoucherAction", "fRptVoucher", {} },
        { "rekapHasilTesAction", "fRptTesRek", {} },
        { "rekapTranVoucherAction", "fRekVoucher", {} },
        { "cekUpdateAction", nullptr, {} }, // update wizard
        { "setIpButton", "fSetIP", {} },
        { "setUserIdButton", nullptr, {} },
        { "minimizeButton", nullptr, [this] { showMinimized(); } },
        { "signOutButton", nullptr, [this] { close(); } },
        { "cmdExit", nullptr, [this] { close(); } },
        { "refreshButton", nullptr, [this] { Cek_IP(); } },
        { "cmdLogin", nullptr, [this] { logInOrOut(); } },
        { "cmdLogin2", nullptr, [this] { logInOrOut(); } },
    };
    for (const Entry &entry : table) {
        const QString name = QString::fromLatin1(entry.control);
        if (auto *button = findChild<QAbstractButton *>(name)) {
            button->setEnabled(bool(entry.run));
            if (entry.run)
                ui::connectGuarded(button, &QAbstractButton::clicked, this, entry.run);
        } else if (auto *action = findChild<QAction *>(name)) {
            action->setEnabled(bool(entry.run));
            if (entry.run)
                ui::connectGuarded(action, &QAction::triggered, this, entry.run);
        }
    }

    // The window has no frame: these keep it closable and minimisable from the keyboard.
    for (const QKeySequence &keys :
        { QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(QKeySequence::Quit) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
        &QWidget::showMinimized);
}
