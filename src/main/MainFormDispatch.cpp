// What every menu item, button and header link of the main window opens or does, in one table.
#include "main/TfMainForm.h"

#include "api/Endpoints.h"
#include "app/TfDtModul.h"
#include "main/TfSetIP.h"
#include "pickers/TfSelKota.h"
#include "pickers/TfSelTopTen.h"
#include "reports/TfRekVoucher.h"
#include "reports/TfRptDemo.h"
#include "reports/TfRptTesDet.h"
#include "reports/TfRptTesRek.h"
#include "reports/TfRptVoucher.h"
#include "session/TfUpdLogin.h"
#include "ui/Guard.h"
#include "ui/Windows.h"
#include "update/TfUpdateWizard.h"
#include "update/Updater.h"
#include "vouchers/TfEntVoucher.h"
#include "vouchers/TfSaldo.h"
#include "vouchers/TfSaldoPro.h"
#include "vouchers/TfTranVoucher.h"
#include "vouchers/TfUsPro.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSpinBox>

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
    // The wizard's outcomes count like the automatic check's (a failure re-arms it).
    const auto openUpdateWizard = [this] {
        openWindow<TfUpdateWizard>("fUpdateWizard", [this](TfUpdateWizard &wizard) {
            connect(&wizard.updater(), &Updater::status, this, &TfMainForm::showUpdateEvent);
        });
    };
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
    // An entry without a run step does nothing ("Set User ID"); its control stays disabled.
    const Entry table[] = {
        { "AdvGlassButton2", "fEntVoucher", [this] { openVoucherTransfer(); } },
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
        { "btnSave", nullptr, [this] { editPromoter(); } },
        { "AdvGlassButton7", nullptr, [this] { savePromoter(); } },
        { "AdvGlassButton8", nullptr, [this] { leaveEditMode(); } },
        { "AdvGlassButton5", "fSelKota", [this] { chooseProvince(); } },
        { "AdvGlassButton6", "fSelKota", [this] { chooseArea(); } },
        { "changePasswordAction", "fUpdLogin", [this] { openWindow<TfUpdLogin>("fUpdLogin"); } },
        { "cetakHasilTesAction", "fRptTesDet", [this] { openWindow<TfRptTesDet>("fRptTesDet"); } },
        { "reportTranVoucherAction", "fRptVoucher",
            [this] { openWindow<TfRptVoucher>("fRptVoucher"); } },
        { "rekapHasilTesAction", "fRptTesRek", [this] { openWindow<TfRptTesRek>("fRptTesRek"); } },
        { "rekapTranVoucherAction", "fRekVoucher",
            [this] { openWindow<TfRekVoucher>("fRekVoucher"); } },
        { "demoLaporanAction", "fRptDemo", [this] { openWindow<TfRptDemo>("fRptDemo"); } },
        { "cekUpdateAction", "fUpdateWizard", openUpdateWizard },
        { "updateNoticeButton", "fUpdateWizard", openUpdateWizard },
        { "setIpButton", "fSetIP",
            [this] { openWindow<TfSetIP>("fSetIP", {}, [this](TfSetIP &) { Cek_IP(); }); } },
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
            else
                button->unsetCursor(); // no pointing hand over a link that does nothing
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
    // F10 opens the menu bar's first menu, as on other desktops; the arrows go on from there.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        if (MMenu->isVisible())
            MMenu->setActiveAction(MMenu->findChild<QMenu *>("reportMenu")->menuAction());
    });
}

void TfMainForm::openVoucherTransfer()
{
    const auto showBalances = [this](const vouchers::Balances &balances) {
        SalJml->setValue(int(balances.promoterPaid));
        SalFre->setValue(int(balances.promoterFree));
        SaldoB->setValue(int(balances.branchPaid));
        SaldoF->setValue(int(balances.branchFree));
        // The branch panel shows the branch's balance as the list's footer does.
        lblJVou->setText(QString::number(SaldoB->value()));
        lblJFre->setText(QString::number(SaldoF->value()));
    };
    openWindow<TfEntVoucher>(
        QStringLiteral("fEntVoucher"),
        [this, showBalances](TfEntVoucher &w) {
            w.EdKodeID->setText(EdKode->text().trimmed());
            w.SaldoB->setValue(SalJml->value());
            w.SaldoF->setValue(SalFre->value());
            nSaldoB = SaldoB->value();
            nSaldoF = SaldoF->value();
            connect(&w, &TfEntVoucher::serverBalancesRead, this, showBalances);
        },
        // The vouchers moved from the branch to the promoter; nothing is reloaded.
        [showBalances](TfEntVoucher &w) { showBalances(w.balancesAfter()); });
}

void TfMainForm::chooseProvince()
{
    openWindow<TfSelKota>(
        QStringLiteral("fSelKota"),
        [](TfSelKota &w) { w.Load_Dt(api::provincesUrl(fDtModul->sURlNode)); },
        [this](TfSelKota &w) {
            // The city belongs to the province: another province leaves it for the user to pick.
            if (w.pKode != EdProID->text().trimmed())
                EdArea->clear();
            EdProID->setText(w.pKode);
            EdProNm->setText(w.pNama);
        });
}

void TfMainForm::chooseArea()
{
    const QString province = provinceForCities();
    if (province.isEmpty())
        return;
    openWindow<TfSelKota>(
        QStringLiteral("fSelKota"),
        [&province](TfSelKota &w) { w.Load_Dt(api::citiesUrl(fDtModul->sURlNode, province)); },
        [this](TfSelKota &w) { EdArea->setText(w.pNama); });
}
