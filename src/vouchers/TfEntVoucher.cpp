/*
 * Dialog for entering a voucher transfer from the branch's stock to a promoter. Each amount is
 * checked when its field is left and again on Save; the transfer is then sent, and the dialog
 * closes with OK only when the server answers "OK" or a lost reply turns out to be recorded. The
 * branch's balances come from the globals nSaldoB and nSaldoF, which the opener sets, and the
 * promoter's from the SaldoB and SaldoF boxes. Together they make the "before" balances from which
 * m_after is derived. After a lost reply, settleLostAnswer reads the server again; for an unknown
 * outcome it refreshes both sets, so a second save is checked against the server's figures.
 */
#include "vouchers/TfEntVoucher.h"

#include "api/Bodies.h"
#include "api/Endpoints.h"
#include "app/TfDtModul.h"
#include "net/Errors.h"
#include "net/Http.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"
#include "vouchers/VoucherAmount.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Globals shared with the opener. They are qint32, so the qint64 balances read back in
// settleLostAnswer are narrowed when stored here.
qint32 nSaldoB = 0;
qint32 nSaldoF = 0;

using ui::balanceBox;
using ui::named;

namespace {

// Input checks carry this title; results carry the program's.
const QString CheckTitle = QStringLiteral("Korvan");

// Digits with the user's thousands separators, a leading minus and up to two decimals: what the
// user may type. Whether it may be sent is the checks' business, so they can say why not.
QValidator *amountValidator(QObject *parent)
{
    // The separators come from the default locale. E.g. with "," as group separator and "." as
    // decimal point, "-1,250.5" may be typed, while a third decimal is refused. An empty field or
    // a lone minus also matches, and reaches the checks.
    const QLocale locale;
    const QString pattern = QStringLiteral("-?[0-9%1]*(%2[0-9]{0,2})?")
                                .arg(QRegularExpression::escape(locale.groupSeparator()),
                                    QRegularExpression::escape(locale.decimalPoint()));
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

qint64 wholeAmount(const QLineEdit *field)
{
    // Rounded to the nearest whole number. The checks refuse fractions before any send, so a value
    // such as 2.5 never reaches the server as 3.
    return std::llround(vouchers::amountValue(field->text()));
}

} // namespace

TfEntVoucher::TfEntVoucher(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The dialog is deleted once closed, so the opener must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(359, 323);

    btnSave = named<QPushButton>("btnSave", QStringLiteral("&Save"));
    btnCancel = named<QPushButton>("btnCancel", QStringLiteral("&Cancel"));
    // Neither button becomes the default, so Enter in a field does not press Save.
    for (QPushButton *b : { btnSave, btnCancel })
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    QVBoxLayout *layout = ui::framedLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    layout->setSpacing(4);
    layout->addWidget(ui::headerBand(QStringLiteral("Form Entry Voucher"), 44));
    layout->addWidget(buildBalances());
    layout->addWidget(buildEntry(), 1);
    layout->addLayout(buttons);

    // EdTgl is disabled and EdKodeID takes no focus, so the tab chain skips both.
    setTabOrder(SkBayar, SkFree);
    setTabOrder(SkFree, EdDispos);
    setTabOrder(EdDispos, EdKet);
    setTabOrder(EdKet, btnSave);
    setTabOrder(btnSave, btnCancel);

    ui::connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    ui::connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::installEnterAsTab(this, 2);
    ui::installHeaderDrag(this);
}

QWidget *TfEntVoucher::buildBalances()
{
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    SaldoB = balanceBox("SaldoB");
    SaldoF = balanceBox("SaldoF");
    EdKodeID = named<QLineEdit>("EdKodeID");
    // Shown only; it is the promoter the transfer is sent for and whose balance is read again
    // after a lost reply.
    EdKodeID->setReadOnly(true);
    EdKodeID->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->addWidget(new QLabel(QStringLiteral("Jml.  Saldo :  ")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bayar:")), 0, 1);
    grid->addWidget(SaldoB, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Free:")), 0, 3);
    grid->addWidget(SaldoF, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Kode ID:")), 1, 0);
    grid->addWidget(EdKodeID, 1, 1, 1, 4);
    return panel;
}

QWidget *TfEntVoucher::buildEntry()
{
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    EdTgl = named<QDateEdit>("EdTgl", QDate::currentDate());
    EdTgl->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Shows today and cannot be changed; KirimData does not send it.
    EdTgl->setEnabled(false);
    SkBayar = amountEdit("SkBayar");
    SkFree = amountEdit("SkFree");
    EdDispos = named<QLineEdit>("EdDispos");
    EdKet = named<QLineEdit>("EdKet");

    auto *form = new QFormLayout(panel);
    form->setContentsMargins(8, 4, 8, 4);
    form->setVerticalSpacing(4);
    form->addRow(QStringLiteral("Tanggal:"), EdTgl);
    form->addRow(QStringLiteral("Jml. Bayar:"), SkBayar);
    form->addRow(QStringLiteral("Jml. Free:"), SkFree);
    form->addRow(QStringLiteral("Disposisi:"), EdDispos);
    form->addRow(QStringLiteral("Keterangan:"), EdKet);
    return panel;
}

QLineEdit *TfEntVoucher::amountEdit(const char *name)
{
    auto *edit = named<QLineEdit>(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(amountValidator(edit));
    ui::setFontLook(edit, 1.3);
    // The dialog filters each amount field's events: eventFilter blocks Backspace there and runs
    // the leave-field check.
    edit->installEventFilter(this);
    return edit;
}

qint64 TfEntVoucher::paidAmount() const
{
    return wholeAmount(SkBayar);
}

qint64 TfEntVoucher::freeAmount() const
{
    return wholeAmount(SkFree);
}

void TfEntVoucher::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The entry is reset each time the dialog is shown, and the paid amount is selected so that
    // typing replaces it.
    for (QLineEdit *amount : { SkBayar, SkFree })
        amount->setText(QStringLiteral("0"));
    EdDispos->clear();
    EdKet->clear();
    SkBayar->setFocus();
    SkBayar->selectAll();
}

bool TfEntVoucher::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // qobject_cast gives null for objects that are not line edits, so those and any other fields
    // pass straight through.
    if (field != SkBayar && field != SkFree)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // The amount fields never take Backspace.
        return static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        // Leaving for another window is no leaving; leaving for Cancel needs no check, and Save
        // repeats it.
        const bool leaves = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && next != btnCancel && next != btnSave;
        // The check runs once the focus has settled, so its message box never interrupts the
        // focus change itself.
        if (leaves)
            QTimer::singleShot(
                0, this, [this, field] { ui::guarded([&] { checkAmount(field); }); });
    }
    return QDialog::eventFilter(watched, event);
}

bool TfEntVoucher::checkAmount(QLineEdit *field)
{
    const double amount = vouchers::amountValue(field->text());
    QPalette palette = field->palette();
    // The colour is set before the check, so a refused negative amount is still shown in red.
    palette.setColor(QPalette::Text, amount < 0 ? Qt::red : Qt::blue);
    field->setPalette(palette);
    const bool paid = field == SkBayar;
    // The paid amount is checked against nSaldoB and the free amount against nSaldoF, the branch's
    // stock, since the vouchers leave the branch.
    const QString problem = vouchers::amountProblem(
        paid ? vouchers::Kind::Paid : vouchers::Kind::Free, amount, paid ? nSaldoB : nSaldoF);
    if (problem.isEmpty())
        return true;
    refuse(field, problem);
    return false;
}

void TfEntVoucher::refuse(QWidget *field, const QString &text)
{
    ui::showTask(CheckTitle, text);
    field->setFocus();
    // Selected, so the correction replaces it.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

void TfEntVoucher::btnSaveClick()
{
    // Save repeats both checks because the focus may never have left a field, or may have left it
    // for Save, which eventFilter skips.
    if (!checkAmount(SkBayar) || !checkAmount(SkFree))
        return;
    // Compared after rounding; e.g. both fields at "0", or both empty, are refused here.
    if (paidAmount() == 0 && freeAmount() == 0) {
        refuse(SkBayar, QStringLiteral("Jml. Voucher & Free, Salah Satu Harus Diisi ....!"));
        return;
    }
    if (EdDispos->text().trimmed().isEmpty()) {
        refuse(EdDispos, QStringLiteral("Disposisi, Harus Diisi ....!"));
        return;
    }
    // Taken before sending, so that a lost reply can be compared with the state the transfer
    // started from.
    const vouchers::Balances before = balancesBefore();
    QString pesan;
    try {
        pesan = KirimData(api::voucherTransferUrl(fDtModul->sURlNode, fDtModul->pm_Kode));
    } catch (const AnswerLostError &lost) {
        settleLostAnswer(before, lost.message());
        return;
    }
    if (pesan != QLatin1String("OK")) {
        // Nothing moved: the window stays open with what the user entered.
        ui::showTask(QString::fromLatin1(ui::AppTitle),
            QStringLiteral("Transaksi voucher ditolak server: ") + pesan);
        return;
    }
    ui::showTask(QString::fromLatin1(ui::AppTitle), QStringLiteral("Data Sudah Di-Update"));
    // Derived here rather than read again, because the server confirmed the move. E.g. promoter
    // 10/2 and branch 100/20, sending 5/1, gives promoter 15/3 and branch 95/19.
    m_after = before.moved(paidAmount(), freeAmount());
    accept();
}

vouchers::Balances TfEntVoucher::balancesBefore() const
{
    // The promoter's balances come from the boxes shown here and the branch's from the globals the
    // opener set.
    return { SaldoB->value(), SaldoF->value(), nSaldoB, nSaldoF };
}

void TfEntVoucher::settleLostAnswer(const vouchers::Balances &before, const QString &lost)
{
    std::optional<vouchers::Balances> now;
    QString rereadFailure;
    try {
        // Any KorvanError becomes the failure text and leaves `now` empty, which makes the outcome
        // Unknown.
        now = vouchers::readServerBalances(fDtModul->sURlNode, EdKodeID->text(), fDtModul->pm_Kode);
    } catch (const KorvanError &e) {
        rereadFailure = e.message();
    }
    const vouchers::TransferOutcome outcome =
        vouchers::transferOutcome(before, now, paidAmount(), freeAmount());
    ui::showTask(QString::fromLatin1(ui::AppTitle),
        vouchers::lostTransferMessage(outcome, lost, now, rereadFailure));
    // The server's figures become m_after, and the dialog closes as it does after a confirmed
    // save.
    if (outcome == vouchers::TransferOutcome::Recorded) {
        m_after = *now;
        accept();
        return;
    }
    // NotRecorded changes nothing, so the entry can be saved again as it stands.
    if (outcome == vouchers::TransferOutcome::Unknown && now) {
        // The checks of a second save go by what the server holds now.
        SaldoB->setValue(int(now->promoterPaid));
        SaldoF->setValue(int(now->promoterFree));
        nSaldoB = qint32(now->branchPaid);
        nSaldoF = qint32(now->branchFree);
        Q_EMIT serverBalancesRead(*now);
    }
}

QString TfEntVoucher::KirimData(const QString &aURL)
{
    const api::VoucherTransfer transfer { EdKodeID->text(), paidAmount(), freeAmount(),
        EdDispos->text(), EdKet->text() };
    // The qualified call reaches the free function of the same name, not this member.
    return ::KirimData(aURL, api::voucherTransferBody(transfer), "Pesan");
}
