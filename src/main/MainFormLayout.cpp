// Building the main window's controls. Every control a user or a test touches carries its name.
#include "main/TfMainForm.h"

#include "api/Replies.h"
#include "ui/Controls.h"
#include "ui/Look.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::balanceBox;
using ui::HeaderBlue;
using ui::named;

namespace {

// Flat, white-text header link with a pointing hand. connectActions disables links that have no
// action, and the dimmed colour set below shows that state.
QPushButton *linkButton(const char *name, const QString &text)
{
    auto *b = named<QPushButton>(name, text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    ui::setTextColour(b, Qt::white);
    // A link that does nothing reads as switched off.
    QPalette palette = b->palette();
    // Alpha 100 of 255 draws a disabled link's text at about 40 percent opacity.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 100));
    b->setPalette(palette);
    ui::setFontLook(b, 1.0, false, true);
    return b;
}

// Labels that show server or session texts never read them as markup.
QLabel *valueLabel(const char *name, const QString &text = {})
{
    auto *label = named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    ui::setFontLook(label, 1.0);
    return label;
}

// The small "..." button beside a box, as wide as its caption: the box gets the room.
QPushButton *pickerButton(const char *name)
{
    auto *button = named<QPushButton>(name, QStringLiteral("..."));
    // The width is the caption's pixel advance plus 24 pixels. It is fixed, so the row's layout
    // never widens it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    return button;
}

// Lays `buttons` out in rows of two, filling `panel`.
void buttonRows(QWidget *panel, std::initializer_list<QPushButton *> buttons)
{
    // Buttons fill row by row. With three buttons, indexes 0 and 1 take row 0, index 2 takes row 1
    // column 0, and the last cell stays empty.
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (QPushButton *button : buttons) {
        grid->addWidget(button, at / 2, at % 2);
        ++at;
    }
}

} // namespace

void TfMainForm::buildWindow()
{
    m_client = named<QWidget>("clientArea");
    // The smallest screen the panels are laid out for, less a menu bar: on a smaller one the
    // client area scrolls instead of letting panels overlap.
    m_client->setMinimumSize(1024, 576);
    // Top to bottom: the hidden menu room, then the header, then a body row. In that row the
    // content panel takes all spare width (stretch 1) and the side panel keeps its fixed width.
    auto *layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuRoom = named<QWidget>("menuRoom");
    m_menuRoom->hide();
    layout->addWidget(m_menuRoom);
    layout->addWidget(buildHeader());
    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->addWidget(buildContentPanel(), 1);
    body->addWidget(buildSidePanel());
    layout->addLayout(body, 1);

    auto *scroll = named<QScrollArea>("clientScrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so Tab moves only among the controls inside it.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The client follows the window's size down to its minimum. Below that, the scroll area shows
    // scroll bars instead of shrinking it.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_client);
    // See-through (setWidget made the client opaque), so the window itself paints: its first
    // paint starts the first show's work.
    m_client->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    setCentralWidget(scroll);
    // On a small screen the control that takes the focus, by Tab or Enter, scrolls into view.
    connect(qApp, &QApplication::focusChanged, scroll,
        [scroll, client = m_client](QWidget *, QWidget *now) {
            // A null widget (focus leaving the application) and widgets outside the client, such
            // as popups, are ignored.
            if (now && client->isAncestorOf(now))
                scroll->ensureWidgetVisible(now);
        });
}

// Must run after buildWindow, because it needs pnKiri, its vertical layout and m_client, which
// buildWindow creates.
void TfMainForm::buildHiddenParts()
{
    // Index 2 puts the user panel after the status panel (0) and btnTopTen (1), ahead of the
    // stretch. The cast holds only because buildSidePanel gave pnKiri a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnKiri->layout())->insertWidget(2, buildUserPanel());
    pnLogin->hide();
    // The transaction panel becomes a child of the client but is not added to its layout, so its
    // geometry is never managed by that layout.
    buildTransactionPanel(m_client);
    buildMenu();
}

QWidget *TfMainForm::buildHeader()
{
    pnAtas = named<QFrame>("pnAtas");
    pnAtas->setFixedHeight(105);
    ui::setBackground(pnAtas, HeaderBlue);
    ui::setTextColour(pnAtas, Qt::white);

    auto *heading = new QLabel(QStringLiteral("Davuveru Ravovi Korvan"));
    ui::setFontLook(heading, 2.0);
    auto *office =
        new QLabel(QStringLiteral("Jl. Merdeka No. 17, Bandung 40111\n"
                                  "www.korvan-fingerprint.id  ·  info@korvan-fingerprint.id"));
    auto *titleBox = new QVBoxLayout;
    titleBox->addWidget(heading);
    titleBox->addWidget(office);

    // These labels start empty and are filled from outside this file.
    lblUser = valueLabel("lblUser");
    lblKode = valueLabel("lblKode");
    lblNama = valueLabel("lblNama");
    auto *userBox = new QFormLayout;
    userBox->addRow(QStringLiteral("User :"), lblUser);
    userBox->addRow(QStringLiteral("Kode :"), lblKode);
    userBox->addRow(QStringLiteral("Nama :"), lblNama);

    lblVersion = valueLabel("lblVersion");

    // setUserIdButton has no run step in connectActions' table, so it ends up disabled and drawn
    // with the dimmed colour.
    auto *links = new QHBoxLayout;
    links->addWidget(linkButton("minimizeButton", QStringLiteral("Minimize")));
    links->addWidget(linkButton("signOutButton", QStringLiteral("Sign Out")));
    links->addWidget(linkButton("setUserIdButton", QStringLiteral("Set User ID")));
    links->addWidget(linkButton("setIpButton", QStringLiteral("Set IP")));
    auto *right = new QVBoxLayout;
    right->addLayout(links);
    right->addWidget(lblVersion, 0, Qt::AlignRight);

    // The stretch pushes the user block and the links to the right edge, with 24 pixels between
    // them, while the title stays at the left.
    auto *layout = new QHBoxLayout(pnAtas);
    layout->addLayout(titleBox);
    layout->addStretch();
    layout->addLayout(userBox);
    layout->addSpacing(24);
    layout->addLayout(right);
    return pnAtas;
}

Panel *TfMainForm::buildContentPanel()
{
    // Every event for pnUtama passes through the main window's eventFilter first.
    pnUtama = new Panel(QStringLiteral("pnUtama"));
    pnUtama->installEventFilter(this);

    // pnUtama gets no layout here, so pnSub's position is not set by one. It keeps its fixed 560
    // by 200 size.
    pnSub = new Panel(QStringLiteral("pnSub"), pnUtama);
    pnSub->setFixedSize(560, 200);
    auto *heading = new QLabel(QStringLiteral("Test Finger Print Korvan"));
    ui::setFontLook(heading, 1.8);
    ui::setTextColour(heading, HeaderBlue);
    // Lines broken by hand: a word-wrapped label costs the start several layout passes.
    auto *text = new QLabel(
        QStringLiteral("Tes sidik jari Korvan membaca pola sidik kesepuluh jari untuk mengenali\n"
                       "bakat, gaya belajar dan potensi kepribadian seseorang.\n\n"
                       "Cabang mengelola promotor lapangan, membagikan voucher tes kepada\n"
                       "mereka dan memantau hasil tes yang masuk."));
    // The trailing stretch keeps the heading and the text at the top of pnSub.
    auto *layout = new QVBoxLayout(pnSub);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addStretch();
    return pnUtama;
}

QWidget *TfMainForm::buildSidePanel()
{
    pnKiri = named<QFrame>("pnKiri");
    // The fixed 270-pixel width is why the body row gives all spare width to the content panel.
    // The 6-pixel left margin separates the two.
    pnKiri->setFixedWidth(270);
    auto *layout = new QVBoxLayout(pnKiri);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(buildStatusPanel());
    // "&&" shows a single ampersand instead of marking a shortcut letter.
    btnTopTen = named<QPushButton>("btnTopTen", QStringLiteral("Top Ten Cabang && Promotor"));
    btnTopTen->hide(); // shown while logged in, as the user panel that follows it
    layout->addWidget(btnTopTen);
    layout->addStretch();
    return pnKiri;
}

QWidget *TfMainForm::buildStatusPanel()
{
    auto *box = named<QGroupBox>("pnPesan", QStringLiteral("Information .....  "));
    pnPesan = box;
    cmdLogin = named<QPushButton>("cmdLogin", QStringLiteral("Log In"));
    // connectActions wires both log-in buttons to the same logInOrOut step. The second one starts
    // hidden.
    cmdLogin2 = named<QPushButton>("cmdLogin2", QStringLiteral("Log In"));
    cmdLogin2->hide();
    cmdExit = named<QPushButton>("cmdExit", QStringLiteral("Exit ..."));
    // An 18-pixel square that shows a colour through its own background, which is why it fills its
    // background. Its colour is not set here.
    shpOL1 = named<QFrame>("shpOL1");
    shpOL1->setFixedSize(18, 18);
    shpOL1->setAutoFillBackground(true);
    // Empty until the connection check has an answer.
    lblOL = valueLabel("lblOL");
    lblSta = valueLabel("lblSta");
    lblKet = valueLabel("lblKet");
    lblKet->setWordWrap(true);
    // The balance windows copy this label's text when they open, so they show "-" until a host is
    // known.
    lblHost = valueLabel("lblHost", QStringLiteral("-"));
    auto *refresh = named<QPushButton>("refreshButton", QStringLiteral("  Refresh Koneksi"));
    // The flat, left-aligned notice starts hidden. connectActions makes a click open the update
    // wizard.
    updateNoticeButton = named<QPushButton>("updateNoticeButton");
    updateNoticeButton->setFlat(true);
    updateNoticeButton->setCursor(Qt::PointingHandCursor);
    updateNoticeButton->setStyleSheet(QStringLiteral("text-align: left"));
    updateNoticeButton->hide();

    // Three columns: row 0 holds the two log-in buttons and Exit, and rows 1 to 5 each span all
    // three columns.
    auto *grid = new QGridLayout(box);
    grid->addWidget(cmdLogin, 0, 0);
    grid->addWidget(cmdLogin2, 0, 1);
    grid->addWidget(cmdExit, 0, 2);
    auto *light = new QHBoxLayout;
    light->addWidget(shpOL1);
    light->addWidget(lblOL);
    light->addWidget(lblSta);
    light->addStretch();
    grid->addLayout(light, 1, 0, 1, 3);
    grid->addWidget(lblKet, 2, 0, 1, 3);
    auto *host = new QHBoxLayout;
    host->addWidget(new QLabel(QStringLiteral("Host :")));
    host->addWidget(lblHost, 1);
    grid->addLayout(host, 3, 0, 1, 3);
    grid->addWidget(refresh, 4, 0, 1, 3);
    grid->addWidget(updateNoticeButton, 5, 0, 1, 3);
    return box;
}

QWidget *TfMainForm::buildUserPanel()
{
    // buildHiddenParts inserts this untitled box into the side panel and hides it straight away.
    pnLogin = named<QGroupBox>("pnLogin");
    auto *layout = new QFormLayout(pnLogin);
    // The label pointer is taken by reference, so each call both creates the label and stores it
    // in the member passed in.
    auto add = [&](QLabel *&target, const char *name, const QString &caption) {
        target = valueLabel(name);
        layout->addRow(caption, target);
    };
    // A single-widget row spans the whole form, so these bold captions act as section headings.
    layout->addRow(boldLabel(QStringLiteral("User ID: ")));
    add(lblKodeU, "lblKodeU", QStringLiteral("Kode ID:"));
    add(lblNamaU, "lblNamaU", QStringLiteral("Nama:"));
    add(lblBagU, "lblBagU", QStringLiteral("Bagian:"));
    add(lblStaU, "lblStaU", QStringLiteral("Status: "));
    layout->addRow(boldLabel(QStringLiteral("Cabang ID:")));
    add(lblNamaC, "lblNamaC", QStringLiteral("Nama:"));
    add(lblMilikC, "lblMilikC", QStringLiteral("Pemilik:"));
    // openVoucherTransfer writes the branch's paid and free balances into these two labels.
    add(lblJVou, "lblJVou", QStringLiteral("J. Voucher:"));
    add(lblJFre, "lblJFre", QStringLiteral("J. Free"));
    return pnLogin;
}

void TfMainForm::buildTransactionPanel(QWidget *parent)
{
    // Built without a parent, then handed to the given parent.
    pnMenu = named<QFrame>("pnMenu");
    pnMenu->setParent(parent);
    // Its full size; layoutContent() shrinks it to the content panel on smaller screens.
    pnMenu->setMaximumSize(1000, 560);
    pnMenu->resize(pnMenu->maximumSize());
    // Paints its own background, since the client area it sits in does not paint one.
    pnMenu->setAutoFillBackground(true);
    static_cast<QFrame *>(pnMenu)->setFrameShape(QFrame::StyledPanel);

    // Two buttons a row: three would not fit their captions beside the list on a 1024-pixel screen.
    pnEdit = named<QWidget>("pnEdit");
    // The Edit Promotor and Transaksi Voucher buttons share row 0, and View Voucher Cabang sits
    // alone in row 1.
    buttonRows(pnEdit,
        { named<QPushButton>("btnSave", QStringLiteral("&Edit Promotor")),
            named<QPushButton>("AdvGlassButton2", QStringLiteral("&Transaksi Voucher")),
            named<QPushButton>("AdvGlassButton1", QStringLiteral("&View Voucher Cabang")) });
    // connectActions wires Save to savePromoter and Cancel to leaveEditMode. This panel's
    // visibility is not set here.
    pnSave = named<QWidget>("pnSave");
    buttonRows(pnSave,
        { named<QPushButton>("AdvGlassButton7", QStringLiteral("&Save")),
            named<QPushButton>("AdvGlassButton8", QStringLiteral("&Cancel")) });
    auto *views = new QWidget;
    buttonRows(views,
        { named<QPushButton>("AdvGlassButton3", QStringLiteral("&View Voucher Promotor")),
            named<QPushButton>("AdvGlassButton4", QStringLiteral("&View Key Promotor")),
            named<QPushButton>("AdvGlassButton9", QStringLiteral("&View Transaksi Voucher")) });

    auto *right = new QVBoxLayout;
    right->addWidget(buildEditPanel(), 1);
    right->addWidget(pnEdit);
    right->addWidget(pnSave);
    right->addWidget(views);

    // The stretch factors 3 and 2 give the list three fifths of the spare width. At 1000 pixels
    // that is about 600 for the list and 400 for the right column, less spacing.
    auto *layout = new QHBoxLayout(pnMenu);
    layout->addWidget(buildListPanel(), 3);
    layout->addLayout(right, 2);
    pnMenu->hide();
}

QWidget *TfMainForm::buildListPanel()
{
    pnData = named<QTabWidget>("pnData");
    auto *page = new QWidget;
    Edit1 = named<QLineEdit>("Edit1");
    Edit2 = named<QLineEdit>("Edit2");
    lblDtRec = valueLabel("lblDtRec", QStringLiteral("0"));
    // Three captioned columns followed by ten with empty captions.
    asgData = new StringGrid({ QStringLiteral("Kode ID"), QStringLiteral("Nama"),
                                 QStringLiteral("Area"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {} },
        14);
    asgData->setObjectName(QStringLiteral("asgData"));
    asgData->setColumnWidths({ 107, 155, 114 }, 64);
    asgData->setExportName(QStringLiteral("Promotor"));
    asgData->setExportHeaders(api::promoterMembers());
    // openVoucherTransfer reads these boxes into nSaldoB and nSaldoF and sets them from the
    // server's branch balances.
    SaldoB = balanceBox("SaldoB");
    SaldoF = balanceBox("SaldoF");

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filter Kode ID:")));
    filters->addWidget(Edit1);
    filters->addWidget(new QLabel(QStringLiteral("Filter Nama:")));
    filters->addWidget(Edit2);
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("Jml. Promotor :")));
    footer->addWidget(lblDtRec);
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("Jml.  Saldo :  ")));
    footer->addWidget(SaldoB);
    footer->addWidget(SaldoF);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(asgData, 1);
    layout->addLayout(footer);
    pnData->addTab(page, QStringLiteral("Personal ID"));
    return pnData;
}

QWidget *TfMainForm::buildEditPanel()
{
    pnInput = named<QGroupBox>("pnInput");
    EdKode = named<QLineEdit>("EdKode");
    // Read-only because the voucher, balance and key windows take the selected promoter's code
    // from this box.
    EdKode->setReadOnly(true);
    EdNama = named<QLineEdit>("EdNama");
    EdPemilik = named<QLineEdit>("EdPemilik");
    EdPhone = named<QLineEdit>("EdPhone");
    EdEmail = named<QLineEdit>("EdEmail");
    EdProID = named<QLineEdit>("EdProID");
    EdProID->setMaximumWidth(40);
    EdProNm = named<QLineEdit>("EdProNm");
    EdArea = named<QLineEdit>("EdArea");
    chkAktif = named<QCheckBox>("chkAktif", QStringLiteral("Aktif :"));
    // Right-to-left places the check box after its "Aktif :" caption, which stands in for the
    // empty caption of its form row.
    chkAktif->setLayoutDirection(Qt::RightToLeft);
    chkP = named<QRadioButton>("chkP", QStringLiteral("Laki-Laki"));
    chkW = named<QRadioButton>("chkW", QStringLiteral("Perempuan"));
    // A QButtonGroup is exclusive by default, so at most one gender stays checked. Parenting the
    // group to pnInput ties its lifetime to the panel.
    auto *genders = new QButtonGroup(pnInput);
    genders->addButton(chkP);
    genders->addButton(chkW);
    EdTgl1 = ui::optionalDateBox("EdTgl1");
    EdTgl1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // openVoucherTransfer copies these two values into the transfer window's balance boxes.
    SalJml = balanceBox("SalJml");
    SalFre = balanceBox("SalFre");

    // The province ID box is capped at 40 pixels, the name takes the remaining room, and the
    // picker keeps its caption width.
    auto *province = new QHBoxLayout;
    province->addWidget(EdProID);
    province->addWidget(EdProNm, 1);
    province->addWidget(pickerButton("AdvGlassButton5"));
    auto *area = new QHBoxLayout;
    area->addWidget(EdArea, 1);
    area->addWidget(pickerButton("AdvGlassButton6"));
    auto *gender = new QHBoxLayout;
    gender->addWidget(chkP);
    gender->addWidget(chkW);
    gender->addStretch();
    auto *balances = new QHBoxLayout;
    balances->addWidget(SalJml);
    balances->addWidget(SalFre);

    auto *form = new QFormLayout(pnInput);
    form->addRow(QStringLiteral("Kode ID"), EdKode);
    form->addRow(QStringLiteral("Nama"), EdNama);
    form->addRow(QStringLiteral("Pemilik"), EdPemilik);
    form->addRow(QStringLiteral("Phone"), EdPhone);
    form->addRow(QStringLiteral("Email"), EdEmail);
    form->addRow(QStringLiteral("Propinsi"), province);
    form->addRow(QStringLiteral("Area"), area);
    form->addRow(QString(), chkAktif);
    form->addRow(QStringLiteral("Gender: "), gender);
    form->addRow(QStringLiteral("Tgl. Lahir"), EdTgl1);
    form->addRow(QStringLiteral("Jml.  Saldo :  "), balances);
    return pnInput;
}

void TfMainForm::buildMenu()
{
    // menuBar creates the bar on its first call. Naming it lets connectActions' F10 shortcut and
    // tests find it.
    MMenu = menuBar();
    MMenu->setObjectName(QStringLiteral("MMenu"));
    MMenu->setWindowTitle(QStringLiteral("Menu"));

    auto *corner = new QWidget;
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(6, 0, 6, 0);
    cornerLayout->addWidget(boldLabel(QStringLiteral(":: Korvan Fingerprint ::")));
    cornerLayout->addWidget(new QLabel(QStringLiteral("Tanggal")));
    // Set to the date when the window is built. Nothing in this file updates it after that.
    auto *today = named<QDateEdit>("tanggalDateEdit", QDate::currentDate());
    today->setToolTip(QStringLiteral("Tanggal Sekarang"));
    today->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cornerLayout->addWidget(today);
    MMenu->setCornerWidget(corner, Qt::TopLeftCorner);

    // The object name is what connectActions uses to find each action by findChild and wire it.
    auto action = [](QWidget *menu, const char *name, const QString &text) {
        auto *a = new QAction(text, menu);
        a->setObjectName(QString::fromLatin1(name));
        menu->addAction(a);
        return a;
    };
    // Every entry has its Alt key, unique within its menu.
    action(MMenu, "changePasswordAction", QStringLiteral("&Change Password"));
    QMenu *report = MMenu->addMenu(QStringLiteral("&Report"));
    // The F10 shortcut in connectActions looks this menu up by name to open it.
    report->setObjectName(QStringLiteral("reportMenu"));
    QMenu *detail = report->addMenu(QStringLiteral("Cetak &Detail"));
    action(detail, "cetakHasilTesAction", QStringLiteral("Cetak &Hasil Tes"));
    action(detail, "reportTranVoucherAction", QStringLiteral("Report &Tran. Voucher"));
    QMenu *recap = report->addMenu(QStringLiteral("Cetak Re&kap"));
    action(recap, "rekapHasilTesAction", QStringLiteral("Rekap &Hasil Tes"));
    action(recap, "rekapTranVoucherAction", QStringLiteral("Rekap &Tran. Voucher"));
    report->addSeparator();
    action(report, "demoLaporanAction", QStringLiteral("Demo &Laporan"));
    QMenu *utility = MMenu->addMenu(QStringLiteral("&Utility"));
    action(utility, "cekUpdateAction", QStringLiteral("Cek &Update"));
    // The bar starts hidden, and F10 does nothing while it is hidden.
    MMenu->hide();
}
