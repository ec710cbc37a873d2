#include "vouchers/TfTranVoucher.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "ui/Look.h"
#include "ui/StringGrid.h"
#include "vouchers/VoucherDates.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QVBoxLayout>

using namespace api::transaction;

TfTranVoucher::TfTranVoucher(QWidget *parent)
    : ViewWindow(QStringLiteral("fTranVoucher"), QSize(555, 566),
        QStringLiteral("Transaksi Voucher Promotor"), QStringLiteral("&Close"), parent)
{
    // Red-to-blue lettering across the heading.
    ui::setFontLook(heading(), 1.3);
    QLinearGradient lettering(
        0, 0, heading()->fontMetrics().horizontalAdvance(heading()->text()), 0);
    lettering.setColorAt(0, QColor(200, 0, 0));
    lettering.setColorAt(1, QColor(0, 0, 200));
    QPalette palette = heading()->palette();
    palette.setBrush(QPalette::WindowText, QBrush(lettering));
    heading()->setPalette(palette);

    lblPer = ui::valueLabel(QStringLiteral("lblPer"));
    ui::setFontLook(lblPer, 1.0);
    lblPer2 = ui::valueLabel(QStringLiteral("lblPer2"));

    AsgDetail = ui::viewGrid(QStringLiteral("AsgDetail"),
        { QStringLiteral("Tanggal"), QStringLiteral("Disposisi"), QStringLiteral("V.Bayar"),
            QStringLiteral("V.Free"), QStringLiteral("Promotor") },
        Count, { 82, 155, 78, 89, 83 });
    AsgDetail->verticalHeader()->setDefaultSectionSize(21);
    AsgDetail->horizontalHeader()->setFixedHeight(22);
    QPalette aqua = AsgDetail->palette();
    aqua.setColor(QPalette::Highlight, QColor(0, 255, 255));
    aqua.setColor(QPalette::HighlightedText, Qt::black);
    AsgDetail->setPalette(aqua);
    AsgDetail->setExportName(QStringLiteral("Transaksi Voucher"));
    AsgDetail->setColumnKind(Tanggal, text::CellKind::Date);
    AsgDetail->setColumnKind(Jumlah, text::CellKind::Number);
    AsgDetail->setColumnKind(JmlFree, text::CellKind::Number);
    AsgDetail->grid().setColumnText(Tanggal,
        [](const RowSet &rows, int row) { return shownTransferDate(rows.cell(row, Tanggal)); });

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("pnDetail"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *inside = new QVBoxLayout(panel);
    inside->addWidget(lblPer2);
    inside->addWidget(AsgDetail, 1);
    body()->addWidget(lblPer);
    body()->addWidget(panel, 1);

    // Enter closes the window wherever the focused control does not take it, as Escape does.
    closeButton()->setDefault(true);
}

void TfTranVoucher::FormShow()
{
    Load_Det(lblPer->text().trimmed());
}

void TfTranVoucher::Load_Det(const QString &code)
{
    const MonthPeriod month = monthOf(QDate::currentDate());
    lblPer2->setText(periodCaption(month));
    AsgDetail->grid().clearRows();
    // A failed request is not handled here: the error box shows it over the empty list. A reply
    // cut short keeps its rows, like one that breaks off.
    api::ListResult list = getList(
        api::promoterTransfersUrl(fDtModul->sURlNode, code, month.first, month.last),
        api::readVoucherTransactions);
    AsgDetail->grid().setRows(std::move(list.rows));
    // The rows read before a fault stay; the user is not told, as for every list.
    if (list.error)
        writeDiagnostic(*list.error);
}
