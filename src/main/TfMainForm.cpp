/*
 * Runs the main window's life. The constructor builds the visible controls and records whether
 * BD1.ini could be written. The first paint schedules firstShow, which recovers an interrupted
 * install, builds the hidden panels, wires the actions and runs the connection check. Log-in and
 * log-out switch the same set of controls between two states. layoutContent keeps the centred
 * panels over the content panel whenever that panel moves or resizes, and closing removes the
 * staging database.
 */
#include "main/TfMainForm.h"

#include "api/Endpoints.h"
#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "app/Version.h"
#include "net/ConnectionKind.h"
#include "net/Http.h"
#include "session/TfLogin.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"
#include "ui/Panel.h"
#include "ui/ScreenFill.h"
#include "ui/Windows.h"
#include "update/UpdateRecovery.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

// Set by the constructor. The destructor clears it only while it still points at that instance, so
// destroying an older window leaves a newer one reachable.
TfMainForm *fMainForm = nullptr;

namespace {

const QString LoginCaption = QStringLiteral("Log In");
const QString LogoutCaption = QStringLiteral("Log Out");
const QColor Green(0, 128, 0);
const QColor Red(200, 0, 0);

// The status labels change text and colour together, so the light, the word and the message never
// disagree.
void paint(QLabel *label, const QString &text, const QColor &colour)
{
    label->setText(text);
    ui::setTextColour(label, colour);
}

} // namespace

TfMainForm::TfMainForm(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fMainForm"));
    setWindowTitle(QString::fromLatin1(ui::AppTitle));
    fMainForm = this;
    buildWindow();
    ui::installEnterAsTab(this, 2);

    // Creation touches nothing but BD1.ini: the data module does not exist yet.
    const QString ini = dataFile(QStringLiteral("BD1.ini"));
    // The flag is set only when the key is missing and writing it fails. When a value already
    // exists, nothing is written, so writability is not tested then.
    m_iniUnwritable = readIniValue(ini, "Data", "Sample Data").isEmpty()
        && !writeIniValue(ini, "Data", "Sample Data", QDir(programFolder()).filePath("Sample"));
    // Maximised, in effect: no window manager maximises a frameless window for it.
    ui::fillScreen(this);
}

TfMainForm::~TfMainForm()
{
    if (fMainForm == this)
        fMainForm = nullptr;
}

void TfMainForm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Only the first paint schedules firstShow; every later paint returns here.
    if (m_shown)
        return;
    m_shown = true;
    // The first show's work (the server, the staging database) waits until the window has
    // painted, so the user sees it at once.
    QTimer::singleShot(0, this, [this] { ui::guarded([this] { firstShow(); }); });
}

void TfMainForm::firstShow()
{
    // Before anything reads the program folder: an install cut short is put right first.
    const QString recovered = recoverInterruptedUpdate();
    // The hidden parts must exist before actions are connected to them and before layoutContent,
    // which skips pnMenu while it is still null.
    buildHiddenParts();
    connectActions();
    connectPromoterList();
    layoutContent();
    btnTopTen->hide();
    pnLogin->hide();
    pnUtama->setCaption(QStringLiteral("Silakan Login...     "));
    Cek_IP();
    // A staging database that cannot be created is reported once, together with the ini state, in
    // the message built below.
    const bool stagingFailed = !fDtModul->ConTemp.CreateDbPR();
    pnSub->setCaption(QString());
    Buat_User(QString(), QString(), QString());
    Buka_BTN(true);
    lblVersion->setText(QStringLiteral("Ver. ") + kfVersionInfo());
    // Told once, at first show.
    const QString unwritable =
        unwritableFilesMessage(dataFolder(), m_iniUnwritable, stagingFailed);
    if (!unwritable.isEmpty())
        ui::showTask(QString::fromLatin1(ui::AppTitle), unwritable);
    if (!recovered.isEmpty())
        ui::showTask(QString::fromLatin1(ui::AppTitle), recovered);
}

void TfMainForm::Cek_IP()
{
    // A failed host check goes into the same flag as an unwritable BD1.ini. firstShow builds its
    // message after this call, so the first check's failure is included.
    if (!fDtModul->Cek_Host())
        m_iniUnwritable = true;
    const QString kind = JenisKoneksi();
    // Any kind other than these three returns early, leaving the host, status, light and login
    // button as they were.
    if (kind != QLatin1String("Modem") && kind != QLatin1String("LAN")
        && kind != QLatin1String("Proxy"))
        return;
    lblHost->setText(fDtModul->Host1);
    paint(lblSta, kind, Green);
    const bool online = GetStaStr(api::cekServerUrl(fDtModul->sURlNode)) == QLatin1String("OK");
    // Cek_Update limits the check to one per session. showUpdateEvent clears it on failure, so the
    // next on-line check starts another.
    if (online && !Cek_Update) {
        Cek_Update = true;
        startUpdateCheck();
    }
    cmdLogin->setVisible(online);
    cmdLogin2->hide();
    ui::setBackground(shpOL1, online ? Green : Red);
    // The word beside the light says what the light says: a server not reached is not on-line.
    if (online) {
        paint(lblOL, QStringLiteral("On-Line"), Green);
        paint(lblKet, QStringLiteral("Anda Terkoneksi Ke SERVER"), Green);
    } else {
        paint(lblOL, QStringLiteral("Off-Line"), Red);
        paint(lblKet, QStringLiteral("Jaringan SERVER Bermasalah, Coba Hub. Pusat"), Red);
    }
}

void TfMainForm::Buat_User(const QString &user, const QString &name, const QString &code)
{
    lblUser->setText(user);
    lblNama->setText(name);
    lblKode->setText(code);
}

void TfMainForm::Buka_BTN(bool browse)
{
    // For example, Buka_BTN(false) disables the list, header and these two edits, enables pnInput
    // and swaps the Edit panel for the Save panel.
    const std::initializer_list<QWidget *> browsing = { pnPesan, pnAtas, pnData, EdKode, EdNama,
        chkAktif };
    for (QWidget *w : browsing)
        w->setEnabled(browse);
    pnEdit->setVisible(browse);
    pnInput->setEnabled(!browse);
    pnSave->setVisible(!browse);
}

void TfMainForm::Buat_FORM(QWidget *window, const QString &name)
{
    Q_UNUSED(name);
    if (window->isMinimized())
        window->showNormal();
    // The content rectangle is in client-area coordinates, so the point is mapped to global
    // coordinates before it is clamped to the screen.
    const QPoint at = ui::placeOver(QRect(nLeft, nTop, nLb, nTg), window->size());
    // A window wider than the content panel (the balance views at 1024x768) stays on the screen.
    window->move(
        ui::keptInside(m_client->mapToGlobal(at), window->size(), screen()->availableGeometry()));
}

bool TfMainForm::SecLogin()
{
    fDtModul->pm_User.clear();
    TfLogin login(this);
    login.move(geometry().center() - login.rect().center());
    if (login.exec() != QDialog::Accepted) {
        QGuiApplication::restoreOverrideCursor();
        return false;
    }
    cmdExit->hide();
    // Load_Data may throw, since its list request is not protected. The exception leaves SecLogin
    // before the user panel and menu are shown.
    Load_Data();
    Buat_User(fDtModul->pm_User, fDtModul->pm_Nama, fDtModul->pm_Kode);
    layoutContent();
    pnMenu->show();
    pnMenu->raise();
    return true;
}

void TfMainForm::logInOrOut()
{
    pnMenu->hide();
    // The caption is the state: "Log Out" means a user is logged in.
    if (cmdLogin->text() == LogoutCaption) {
        showLoggedOut();
        cmdLogin->setFocus();
        return;
    }
    bool loggedIn = false;
    try {
        loggedIn = SecLogin();
    } catch (...) {
        // The list could not be had: the window keeps its logged-out controls.
        cmdExit->show();
        // Rethrown so the caller's guard still reports the failure, after the Exit button is back.
        throw;
    }
    if (loggedIn) {
        showLoggedIn();
        Edit1->setFocus(); // the user looks for a promoter first
    } else {
        cmdLogin2->hide();
        MMenu->hide();
        cmdLogin->setText(LoginCaption);
        cmdLogin2->setText(LoginCaption);
    }
}

void TfMainForm::showLoggedIn()
{
    btnTopTen->show();
    pnLogin->show();
    pnUtama->setCaption(QStringLiteral("Silakan Pilih Promotor Disin:     "));
    cmdLogin->hide();
    cmdExit->hide();
    cmdLogin2->show();
    // Both buttons get the same caption, so the state check above reads correctly whichever one is
    // visible.
    cmdLogin->setText(LogoutCaption);
    cmdLogin2->setText(LogoutCaption);
    MMenu->show();
}

void TfMainForm::showLoggedOut()
{
    btnTopTen->hide();
    pnLogin->hide();
    pnUtama->setCaption(QStringLiteral("Silakan Login...     "));
    cmdLogin->show();
    cmdExit->show();
    cmdLogin2->hide();
    cmdLogin->setText(LoginCaption);
    cmdLogin2->setText(LoginCaption);
    MMenu->hide();
    Buat_User(QString(), QString(), QString());
}

bool TfMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so resize and move events still reach pnUtama.
    if (watched == pnUtama && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layoutContent();
    return QMainWindow::eventFilter(watched, event);
}

void TfMainForm::layoutContent()
{
    const QPoint at = pnUtama->mapTo(m_client, QPoint(0, 0));
    nTop = at.y();
    nLeft = at.x();
    nTg = pnUtama->height();
    nLb = pnUtama->width();
    // Centred in the content panel: with nLb 800 and a 401-wide pnSub, (800-401)/2 = 199.5 rounds
    // half-even to 200, plus nLeft.
    pnSub->move(ui::roundHalfEven((nLb - pnSub->width()) / 2.0) + nLeft,
        ui::roundHalfEven((nTg - pnSub->height()) / 2.0) - 2);
    if (!pnMenu) // built after the first paint
        return;
    // The transaction panel shrinks with the content panel, so none of it starts off-screen.
    pnMenu->resize(pnMenu->maximumSize().boundedTo(pnUtama->size()));
    pnMenu->move(ui::roundHalfEven((nLb - pnMenu->width()) / 2.0) + nLeft,
        ui::roundHalfEven((nTg - pnMenu->height()) / 2.0) + nTop - 2);
}

void TfMainForm::closeEvent(QCloseEvent *event)
{
    // fDtModul is checked because the window can close before the data module exists.
    if (fDtModul)
        fDtModul->ConTemp.removeDatabase();
    QMainWindow::closeEvent(event);
}
