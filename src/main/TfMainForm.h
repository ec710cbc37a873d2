#pragma once

#include <QMainWindow>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Panel;
class StringGrid;
class Updater;
struct UpdateEvent;

// The program's one top-level window: the connection status, log-in and log-out, the branch's
// promoter list, and the hub from which every other window opens modally.
class TfMainForm final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfMainForm(QWidget *parent = nullptr);
    ~TfMainForm() override;

    // Connection check: rebuilds sURlNode from BD1.ini and refreshes the status panel.
    void Cek_IP();
    void Buat_User(const QString &user, const QString &name, const QString &code);
    // Browse mode (true) or edit mode (false).
    void Buka_BTN(bool browse);
    // Places a child window over the content panel.
    void Buat_FORM(QWidget *window, const QString &name);

    // Runs one login; true when the user logged in.
    bool SecLogin();
    // Loads the promoter list, the user panel and the branch balances.
    void Load_Data();
    // Copies visible row `row` (1 is the first) into the edit panel and fetches its balances.
    void Get_ItemID(int row);

    // The automatic update check has been started in this session (MainFormUpdate.cpp).
    bool Cek_Update = false;

    // Posts the edit panel as the promoter's data and answers the reply's "pesan".
    QString KirimData(const QString &aURL);
    // Writes the edit panel into the row of the promoter it shows, found by its code wherever the
    // row stands; writes nothing when no row has that code.
    void Sel_Update();

    // Top, left, height and width of the content panel in the client area.
    int nTop = 0, nLeft = 0, nTg = 0, nLb = 0;
    // The selected grid row and the institution of the promoter in the edit panel.
    int nRow = 0;
    QString Lembaga;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the controls (MainFormLayout.cpp).
    void buildWindow();
    // The user panel, the transaction panel and the menu bar show only after a login: they are
    // built right after the first paint, so the window appears sooner.
    void buildHiddenParts();
    QWidget *buildHeader();
    QWidget *buildSidePanel();
    QWidget *buildStatusPanel();
    QWidget *buildUserPanel();
    Panel *buildContentPanel();
    void buildTransactionPanel(QWidget *parent);
    QWidget *buildListPanel();
    QWidget *buildEditPanel();
    void buildMenu();
    // The dispatch table (MainFormDispatch.cpp).
    void connectActions();
    // Opens a secondary window the one way every button and menu entry does: looks it up by its
    // name among the application's windows, creates it when missing, places it over the content
    // panel, lets `fill` set its controls and shows it modally. `accepted` runs when it closes
    // with OK, while a window that is destroyed on close still exists.
    template <typename W>
    void openWindow(const QString &name, const std::function<void(W &)> &fill = {},
        const std::function<void(W &)> &accepted = {});
    // Filters and grid events of the promoter list (PromoterList.cpp).
    void connectPromoterList();
    // Windows opened with values of the edit panel (MainFormDispatch.cpp).
    void openVoucherTransfer();
    void chooseProvince();
    void chooseArea();
    // Editing the promoter in the edit panel (PromoterEdit.cpp).
    void editPromoter();
    void savePromoter();
    void leaveEditMode();
    // Shows or hides the menu bar for edit mode; nothing below it moves.
    void showMenuBar(bool shown);
    // The trimmed province id to list cities of; empty, after saying so, when there is none.
    QString provinceForCities();

    // The automatic update check of the session and what it reports (MainFormUpdate.cpp).
    void startUpdateCheck();
    void showUpdateEvent(const UpdateEvent &event);

    void firstShow();
    void logInOrOut();
    void showLoggedIn();
    void showLoggedOut();
    void layoutContent();

    bool m_shown = false;
    bool m_iniUnwritable = false;
    Updater *m_updater = nullptr;
    // Everything below the menu bar; it scrolls on screens smaller than the layout's minimum.
    QWidget *m_client = nullptr;
    // A blank at the top of the client area that takes the hidden menu bar's room in edit mode.
    QWidget *m_menuRoom = nullptr;

public:
    // Named controls, as the screens and tests know them.
    QWidget *pnAtas = nullptr;
    QLabel *lblUser = nullptr, *lblKode = nullptr, *lblNama = nullptr, *lblVersion = nullptr;
    QWidget *pnKiri = nullptr;
    QWidget *pnPesan = nullptr;
    QPushButton *cmdLogin = nullptr, *cmdLogin2 = nullptr, *cmdExit = nullptr;
    QFrame *shpOL1 = nullptr;
    QLabel *lblOL = nullptr, *lblSta = nullptr, *lblKet = nullptr, *lblHost = nullptr;
    // Says what the automatic update check found; opens the update wizard.
    QPushButton *updateNoticeButton = nullptr;
    QPushButton *btnTopTen = nullptr;
    QWidget *pnLogin = nullptr;
    QLabel *lblKodeU = nullptr, *lblNamaU = nullptr, *lblBagU = nullptr, *lblStaU = nullptr;
    QLabel *lblNamaC = nullptr, *lblMilikC = nullptr, *lblJVou = nullptr, *lblJFre = nullptr;
    Panel *pnUtama = nullptr;
    Panel *pnSub = nullptr;
    QWidget *pnMenu = nullptr;
    QTabWidget *pnData = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QLabel *lblDtRec = nullptr;
    StringGrid *asgData = nullptr;
    QSpinBox *SaldoB = nullptr, *SaldoF = nullptr;
    QWidget *pnInput = nullptr;
    QLineEdit *EdKode = nullptr, *EdNama = nullptr, *EdPemilik = nullptr, *EdPhone = nullptr;
    QLineEdit *EdEmail = nullptr, *EdProID = nullptr, *EdProNm = nullptr, *EdArea = nullptr;
    QCheckBox *chkAktif = nullptr;
    QRadioButton *chkP = nullptr, *chkW = nullptr;
    QDateEdit *EdTgl1 = nullptr;
    QSpinBox *SalJml = nullptr, *SalFre = nullptr;
    QWidget *pnEdit = nullptr, *pnSave = nullptr;
    QMenuBar *MMenu = nullptr;
};

extern TfMainForm *fMainForm;
