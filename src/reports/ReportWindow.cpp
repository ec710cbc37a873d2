/*
 * Builds a frameless report dialog from a ReportKind: a title band, the period group, the promoter
 * row and a bottom bar, all wired through ui::connectGuarded. A print runs in a fixed order: empty
 * the staging table, open the query, store the promoter caption, stage the rows through the
 * virtual stageRows, reopen the query, load the template, set the variable callback, show the
 * preview and, through a scope guard, empty the table again. The window shares state with the data
 * module fDtModul (ConTemp, sURlNode, pm_Kode) and with the global report holder fReport.
 */
#include "reports/ReportWindow.h"

#include "api/Endpoints.h"
#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "net/WaitCursor.h"
#include "pickers/TfSelect.h"
#include "reports/TfReport.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"
#include "ui/Panel.h"
#include "ui/Windows.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcReports, "korvan.reports")

using ui::named;

namespace {

// Every report window has this width; only the height comes from the ReportKind.
constexpr int WindowWidth = 394;
// Serves both as the band's height and as the strip that installHeaderDrag lets the user drag the
// frameless window by.
constexpr int TitleHeight = 33;
// Shown whenever staging a reply reports a failure.
const QString NoDataMessage = QStringLiteral("Tidak Ada Data Dalam Periode Tersebut");

// The computer's short date format, with the year in four digits so that no typed year lands in
// the wrong century.
QString shortDateFormat()
{
    // "d/M/yy" lacks "yyyy", so it becomes "d/M/yyyy"; "dd/MM/yyyy" is left as it is.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1StringView("yyyy")))
        format.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
    return format;
}

QDateEdit *dateBox(const char *name)
{
    auto *box = named<QDateEdit>(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(shortDateFormat());
    return box;
}

// Hidden controls keep their place, so the window does not jump when they show.
template <typename W> W *keepingPlace(W *widget)
{
    // Without retainSizeWhenHidden the layout would hand a hidden widget's space to its
    // neighbours.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

} // namespace

// `pKom` refers to a static of the subclass, so it outlives the window that writes it.
ReportWindow::ReportWindow(const ReportKind &kind, QString &pKom, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_pKom(pKom)
{
    setObjectName(QString::fromLatin1(kind.window));
    setWindowTitle(QStringLiteral("Korvan"));
    // The window is deleted on close, which is why emptyStaging clears the engine's callback that
    // points back at it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(WindowWidth, kind.height);

    QVBoxLayout *layout = ui::framedLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    QLabel *band = ui::headerBand(kind.title, TitleHeight);
    band->setAlignment(Qt::AlignCenter);
    layout->addWidget(band);

    pnMain = new Panel(QStringLiteral("pnMain"));
    auto *main = new QVBoxLayout(pnMain);
    main->setContentsMargins(8, 4, 8, 4);
    main->setSpacing(4);
    main->addWidget(buildPeriod());
    main->addWidget(buildPromoter());
    main->addStretch();
    layout->addWidget(pnMain, 1);
    layout->addWidget(buildBottomBar());

    // The tab order follows the layout from top to bottom, and hidden controls are skipped when
    // tabbing.
    setTabOrder(optID1, optID2);
    setTabOrder(optID2, EdTgl1);
    setTabOrder(EdTgl1, EdTgl2);
    setTabOrder(EdTgl2, chkAll);
    setTabOrder(chkAll, EdCabID);
    setTabOrder(EdCabID, btnCabID);
    setTabOrder(btnCabID, btnPreview);
    setTabOrder(btnPreview, btnClose);

    ui::connectGuarded(optID1, &QRadioButton::clicked, this, [this] { EdTgl1->setFocus(); });
    // The radios are exclusive, so choosing "Date" unchecks "Periode", and toggled(false) hides
    // the second date again.
    ui::connectGuarded(optID2, &QRadioButton::toggled, this, [this](bool periode) {
        lblTgl2->setVisible(periode);
        EdTgl2->setVisible(periode);
    });
    // Checked means one promoter; unchecked means the whole branch.
    ui::connectGuarded(chkAll, &QPushButton::toggled, this, [this](bool onePromoter) {
        chkAll->setText(onePromoter ? QStringLiteral("Promotor") : QStringLiteral("All"));
        EdCabID->setVisible(onePromoter);
        btnCabID->setVisible(onePromoter);
    });
    ui::connectGuarded(btnCabID, &QToolButton::clicked, this, [this] { EdCabIDClickBtn(); });
    ui::connectGuarded(btnPreview, &QPushButton::clicked, this, [this] { Preview(); });
    ui::connectGuarded(btnClose, &QPushButton::clicked, this, [this] { close(); });

    // Enter moves focus instead of pressing a button, which is why every push button here turns
    // autoDefault off.
    ui::installEnterAsTab(this);
    ui::installHeaderDrag(this, TitleHeight);
}

QWidget *ReportWindow::buildPeriod()
{
    pnPer = named<QGroupBox>("pnPer", QStringLiteral("Period"));
    optID1 = named<QRadioButton>("optID1", QStringLiteral("Date"));
    optID2 = named<QRadioButton>("optID2", QStringLiteral("Periode"));
    // Starting on "Date" matches the second date being hidden below; setting the initial state
    // fires no toggled signal that would hide it.
    optID1->setChecked(true);
    lblTgl1 = named<QLabel>("lblTgl1", QStringLiteral("Start Date :"));
    lblTgl2 = keepingPlace(named<QLabel>("lblTgl2", QStringLiteral("Until Date :")));
    EdTgl1 = dateBox("EdTgl1");
    EdTgl2 = keepingPlace(dateBox("EdTgl2"));
    lblTgl1->setBuddy(EdTgl1);
    lblTgl2->setBuddy(EdTgl2);
    lblTgl2->hide();
    EdTgl2->hide();

    auto *grid = new QGridLayout(pnPer);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(optID1, 0, 0);
    grid->addWidget(optID2, 1, 0);
    grid->addWidget(lblTgl1, 0, 1, Qt::AlignRight);
    grid->addWidget(EdTgl1, 0, 2);
    grid->addWidget(lblTgl2, 1, 1, Qt::AlignRight);
    grid->addWidget(EdTgl2, 1, 2);
    grid->setColumnStretch(2, 1);
    return pnPer;
}

QWidget *ReportWindow::buildPromoter()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("pnPromotor"));
    chkAll = named<QPushButton>("chkAll", QStringLiteral("All"));
    chkAll->setCheckable(true);
    // Otherwise the first push button would become the dialog's default and Enter would press it.
    chkAll->setAutoDefault(false);
    chkAll->setToolTip(QStringLiteral("All: seluruh cabang; Promotor: satu promotor"));
    EdCabID = keepingPlace(named<QLineEdit>("EdCabID"));
    EdCabID->setPlaceholderText(QStringLiteral("Kode Promotor"));
    btnCabID = keepingPlace(named<QToolButton>("btnCabID"));
    btnCabID->setText(QStringLiteral("..."));
    btnCabID->setToolTip(QStringLiteral("Pilih Promotor"));
    EdCabID->hide();
    btnCabID->hide();

    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(chkAll);
    line->addWidget(EdCabID, 1);
    line->addWidget(btnCabID);
    // Reports of the whole branch only keep the toggle off.
    row->setVisible(m_kind.offersPromoter);
    return row;
}

QWidget *ReportWindow::buildBottomBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("pnBottom"));
    ui::setBackground(bar, ui::HeaderBlue);
    btnPreview = named<QPushButton>("btnPreview", QStringLiteral("&Preview"));
    btnClose = named<QPushButton>("btnClose", QStringLiteral("Click Here"));
    btnClose->setToolTip(QStringLiteral("Close Form"));
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 4, 8, 4);
    for (QPushButton *button : { btnPreview, btnClose })
        button->setAutoDefault(false);
    buttons->addWidget(btnPreview);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    return bar;
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so FormShow runs on the first show only; a window shown
    // again keeps the dates the user set.
    if (!std::exchange(m_shown, true))
        FormShow();
}

void ReportWindow::FormShow()
{
    // Both dates start at today, so "Date" and "Periode" each begin on a one-day range.
    const QDate today = QDate::currentDate();
    EdTgl1->setDate(today);
    EdTgl2->setDate(today);
    pnMain->setCaption({});
    EdTgl1->setFocus();
}

ReportChoice ReportWindow::choice() const
{
    // The values follow ReportChoice's field order: period chosen, start, end, one promoter,
    // promoter code; the end date is read even while it is hidden.
    return { optID2->isChecked(), EdTgl1->date(), EdTgl2->date(), chkAll->isChecked(),
        EdCabID->text() };
}

ReportServers ReportWindow::servers() const
{
    // base is sURlNode, reportHost the default server address and branch the logged-in branch
    // code.
    return { fDtModul->sURlNode, defaultServerAddress(), fDtModul->pm_Kode };
}

void ReportWindow::EdCabIDClickBtn()
{
    // One picker named "fSelect" is found or created under this window's parent, or under this
    // window when it has none.
    auto *picker = ui::findOrCreateWindow<TfSelect>(
        QStringLiteral("fSelect"), parentWidget() ? parentWidget() : this);
    // The list is reloaded on every open, so it follows the branch logged in now.
    picker->Load_Dt(api::promotersUrl(fDtModul->sURlNode, fDtModul->pm_Kode));
    // Only an accepted pick replaces the code, so a cancel keeps whatever was typed.
    if (picker->exec() == QDialog::Accepted)
        EdCabID->setText(picker->pKode);
    EdCabID->setFocus();
}

void ReportWindow::Get_Value(const QString &name, QVariant &value) const
{
    // QLocale() is the system's regional settings unless the program chose another.
    if (auto answer = reportVariable(
            name, choice(), m_pKom, fDtModul->pm_Kode, QDate::currentDate(), QLocale()))
        value = *answer;
}

void ReportWindow::Preview()
{
    // Copied because the table name is needed again once the guard empties the table.
    const QString table = m_kind.staging.table;
    StagingConnection &staging = fDtModul->ConTemp;
    TfReport &report = *fReport;
    // Closing first matters: the query holds its rows in memory from open(), and the report must
    // be done with them before the query changes.
    const auto openQuery = [&report](const QString &sql) {
        report.qTrRep.close();
        report.qTrRep.setSql(sql);
        report.qTrRep.open();
    };
    {
        // A failure to connect or to empty the table throws here, before the guard exists, so no
        // staging and no cleanup follow.
        WaitCursor wait;
        staging.connect();
        staging.cmdTemp(QStringLiteral("DELETE FROM ") + table);
    }
    // From here on, every way out of Preview, a normal return or an exception, empties the table
    // and clears the callback.
    const auto emptyAfter = qScopeGuard([this] { emptyStaging(); });
    // Read once, so the caption, the request and the export name all come from the same choice.
    const ReportChoice chosen = choice();
    {
        WaitCursor wait;
        // The query is opened on the freshly emptied table before any rows are staged.
        openQuery(QStringLiteral("SELECT * FROM %1 ").arg(table));
        // Written through the reference, so the subclass's static keeps the caption for the next
        // opening.
        m_pKom = promoterCaption(chosen);
        stageRows(chosen);
        // Reopened after staging: the rows held from the earlier open() are those of the empty
        // table.
        openQuery(QStringLiteral("SELECT * FROM ") + table);
        report.loadTemplate(m_kind.templatePath);
        report.setVariableCallback(
            [this](const QString &name, QVariant &value) { Get_Value(name, value); });
    }
    // Outside the wait cursor, since the preview stays modal until the user closes it; the guard
    // runs after it returns.
    report.showReport(this, exportFileName(m_kind.title, chosen));
}

void ReportWindow::stageRows(const ReportChoice &choice)
{
    // The kind's url function picks the address from the choice; subclasses may stage further data
    // after calling this.
    Ambil_Dt(m_kind.url(choice, servers()));
}

void ReportWindow::Ambil_Dt(const QString &aURL)
{
    const StagingOutcome outcome =
        stageReply(fDtModul->ConTemp, m_kind.staging, getUrlBytes(aURL), QDate::currentDate());
    // On failure the rows staged so far remain and Preview still goes on to show the report; the
    // count and the error are logged for the window.
    if (outcome.failure) {
        qCWarning(lcReports).noquote()
            << m_kind.window << "staged" << outcome.staged << "rows, then"
            << outcome.failure->className() + ':' << outcome.failure->message();
        ui::showInformation(NoDataMessage);
    }
}

void ReportWindow::emptyStaging() noexcept
{
    // The query is closed before its table is emptied, so the engine's row source no longer reads
    // it.
    fReport->qTrRep.close();
    // The callback answers from this window, which may be gone by the next print.
    fReport->setVariableCallback({});
    // noexcept: a failed DELETE is logged rather than thrown, so it cannot replace an exception
    // already unwinding out of Preview.
    try {
        fDtModul->ConTemp.cmdTemp(QStringLiteral("DELETE FROM ") + m_kind.staging.table);
    } catch (const KorvanError &e) {
        qCWarning(lcReports).noquote() << "staging table not emptied:" << e.message();
    }
}
