/*
 * Shows the vouchers held for the name in lblNama in two lists, paid (ASGJml) and free (ASGFre),
 * each with a count above it, a blinking red notice and host and name labels in the bottom bar.
 * FormShow starts the blinking and calls load_Data with a URL built from the node URL and
 * lblNama's text. load_Data empties both lists, fetches the reply through getList, fills the
 * sections the reply contains and shows a message box for errors or an empty paid list.
 */
#include "vouchers/BalanceWindow.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"
#include "ui/StringGrid.h"
#include "vouchers/VoucherDates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor NoticeRed(200, 0, 0);

StringGrid *voucherGrid(const QString &name)
{
    // Three columns 64, 86 and 185 pixels wide; api::held::Count is passed as the column count of
    // the underlying rows.
    StringGrid *grid = ui::viewGrid(name,
        { QStringLiteral("No. "), QStringLiteral("Tanggal"), QStringLiteral("Voucher ID") },
        api::held::Count, { 64, 86, 185 });
    setVoucherColumns(grid->grid());
    grid->setColumnKind(0, text::CellKind::Number);
    grid->setColumnKind(1, text::CellKind::Date);
    return grid;
}

QLabel *countLabel(const QString &name)
{
    QLabel *label = ui::valueLabel(name, QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(60);
    ui::setFontLook(label, 1.0);
    return label;
}

} // namespace

void setVoucherColumns(StringGridModel &model)
{
    // The number is the shown row plus one, not a value of the reply: row 0 reads "1".
    model.setColumnText(0, [](const RowSet &, int row) { return QString::number(row + 1); });
    // The date column shows the Tanggal cell through shownTransferDate; the voucher column shows
    // the VoucherID cell as it is.
    model.setColumnText(1, [](const RowSet &rows, int row) {
        return shownTransferDate(rows.cell(row, api::held::Tanggal));
    });
    model.setColumnText(
        2, [](const RowSet &rows, int row) { return rows.cell(row, api::held::VoucherID); });
}

BalanceWindow::BalanceWindow(
    const QString &name, const QString &heading, const QString &hint, QWidget *parent)
    : ViewWindow(name, QSize(769, 592), heading, QStringLiteral("Click Here"), parent)
{
    setWindowTitle(QStringLiteral("Korvan"));
    closeButton()->setToolTip(QStringLiteral("Close Form"));

    // The notice is fixed text: the client itself caps nothing.
    lblNotice = new QLabel(QStringLiteral("Max. 1000 Vocuher yang Bisa Di Display"));
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    ui::setFontLook(lblNotice, 1.0);
    ui::setTextColour(lblNotice, NoticeRed);
    // Parented to the label, so the timer is deleted with it.
    m_blink = new QTimer(lblNotice);
    m_blink->setInterval(600);
    ui::connectGuarded(m_blink, &QTimer::timeout, lblNotice, [this] {
        // Toggles on the current colour: red becomes the window's background colour, hiding the
        // text, and anything else becomes red again. At 600 ms per step, one blink lasts 1.2
        // seconds.
        const bool shown = lblNotice->palette().color(QPalette::WindowText) == NoticeRed;
        ui::setTextColour(lblNotice, shown ? palette().color(QPalette::Window) : NoticeRed);
    });
    auto *hintLine = new QLabel(hint);
    hintLine->setObjectName(QStringLiteral("lblHint"));
    // An empty hint shrinks to a 4-pixel gap instead of a full empty line.
    if (hint.isEmpty())
        hintLine->setFixedHeight(4);

    ASGJml = voucherGrid(QStringLiteral("ASGJml"));
    ASGJml->setExportName(QStringLiteral("Voucher"));
    ASGFre = voucherGrid(QStringLiteral("ASGFre"));
    ASGFre->setExportName(QStringLiteral("Voucher Free"));
    lblJml = countLabel(QStringLiteral("lblJml"));
    lblFree = countLabel(QStringLiteral("lblFree"));
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Jml. Voucher :")), 0, 0);
    lists->addWidget(lblJml, 0, 1, Qt::AlignLeft);
    lists->addWidget(new QLabel(QStringLiteral("Jml. Free :")), 0, 2);
    lists->addWidget(lblFree, 0, 3, Qt::AlignLeft);
    // Each list spans the two columns under its own label and count.
    lists->addWidget(ASGJml, 1, 0, 1, 2);
    lists->addWidget(ASGFre, 1, 2, 1, 2);

    body()->addWidget(lblNotice);
    body()->addWidget(hintLine);
    // Stretch 1 gives the lists all the spare height.
    body()->addLayout(lists, 1);

    lblHost = ui::valueLabel(QStringLiteral("lblHost"));
    lblNama = ui::valueLabel(QStringLiteral("lblNama"));
    // Inserted at the front, before whatever ViewWindow already placed in the bottom bar.
    bottomBar()->insertWidget(0, lblHost);
    bottomBar()->insertSpacing(1, 16);
    bottomBar()->insertWidget(2, lblNama);

    ui::installEnterAsTab(this);
}

void BalanceWindow::FormShow()
{
    m_blink->start();
    // lblNama must already hold the name when the window is shown, because the request URL is
    // built from its text.
    load_Data(api::vouchersHeldUrl(fDtModul->sURlNode, lblNama->text()));
}

void BalanceWindow::hideEvent(QHideEvent *event)
{
    // Stops the timer when hidden; only FormShow starts it again.
    m_blink->stop();
    ViewWindow::hideEvent(event);
}

void BalanceWindow::load_Data(const QString &url)
{
    // Both lists and counts are cleared before the request, so a failed request leaves them empty
    // and at 0.
    for (StringGrid *grid : { ASGJml, ASGFre })
        grid->grid().clearRows();
    lblJml->setText(QStringLiteral("0"));
    lblFree->setText(QStringLiteral("0"));
    // A failed request is not handled here: the error box shows it over empty lists. A reply cut
    // short keeps its rows, like one that breaks off.
    api::HeldVouchers held = getList(url, api::readVouchersHeld);

    // The counts always say how many rows the lists show, also when the reading stopped half-way.
    const QLocale locale;
    auto fill = [&](StringGrid *grid, QLabel *count, RowSet rows) {
        // The count is read before the rows are moved into the grid, so it always matches what the
        // grid shows.
        count->setText(locale.toString(rows.rowCount()));
        grid->grid().setRows(std::move(rows));
    };
    // A list is filled only when the reply contained its section; otherwise it stays empty with 0.
    if (held.hasFree)
        fill(ASGFre, lblFree, std::move(held.free));
    if (held.hasPaid)
        fill(ASGJml, lblJml, std::move(held.paid));

    if (held.error) {
        writeDiagnostic(*held.error);
        // A reply that is not JSON at all shows nothing; anything else that went wrong says so.
        const bool notJson =
            held.error->className() == QLatin1String("JsonError") && !held.hasFree && !held.hasPaid;
        if (!notJson)
            ui::showCentred(QStringLiteral("Tida Ada Data...!"));
        return;
    }
    // A holder without paid vouchers has nothing to see here.
    if (held.hasPaid && ASGJml->dataRowCount() == 0)
        ui::showCentred(QStringLiteral("Tida Ada Data...!"));
}
