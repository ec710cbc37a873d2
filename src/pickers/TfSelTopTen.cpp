#include "pickers/TfSelTopTen.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "net/ReplyReader.h"
#include "pickers/TopTenCells.h"
#include "ui/Look.h"
#include "ui/StringGrid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

StringGrid *rankingGrid(
    const QString &name, const QString &exportName, const QString &countHeader, int countWidth)
{
    StringGrid *grid = ui::viewGrid(name,
        { QStringLiteral("No."), QStringLiteral("Nama"), countHeader }, 3, { 31, 128, countWidth });
    grid->setRichCells();
    grid->setAlternatingRowColors(false);
    grid->verticalHeader()->setDefaultSectionSize(34);
    grid->horizontalHeader()->setFixedHeight(34);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Room for the header and ten rows.
    grid->setFixedSize(
        31 + 128 + countWidth + 2 * grid->frameWidth(), 11 * 34 + 2 * grid->frameWidth());
    grid->setExportName(exportName);
    grid->setColumnKind(0, text::CellKind::Number);
    grid->setColumnKind(2, text::CellKind::Number);
    return grid;
}

QLabel *rankingHeading(const QString &name, const QString &text)
{
    QLabel *label = ui::valueLabel(name, text);
    ui::setFontLook(label, 1.1);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfSelTopTen::TfSelTopTen(QWidget *parent)
    : ViewWindow(QStringLiteral("fSelTopTen"), QSize(722, 532),
        QStringLiteral("Top Ten Cabang & Promotor"), QStringLiteral("&Close"), parent)
{
    heading()->setFixedHeight(56);
    ui::setFontLook(heading(), 1.4);
    heading()->setAlignment(Qt::AlignCenter);

    asgData = rankingGrid(
        QStringLiteral("asgData"), QStringLiteral("Top Ten Cabang"), QStringLiteral("Jumlah"), 54);
    asgDtCabPro = rankingGrid(QStringLiteral("asgDtCabPro"),
        QStringLiteral("Top Ten Promotor Cabang"), QStringLiteral("Jumlah (Ke)"), 87);
    asgDtPro = rankingGrid(QStringLiteral("asgDtPro"), QStringLiteral("Top Ten Promotor"),
        QStringLiteral("Jumlah"), 54);
    lblCapPro = rankingHeading(QStringLiteral("lblCapPro"), QStringLiteral("Top Ten Promotor"));

    auto *rankings = new QGridLayout;
    rankings->addWidget(
        rankingHeading(QStringLiteral("lblCapCab"), QStringLiteral("Top Ten Cabang")), 0, 0);
    rankings->addWidget(lblCapPro, 0, 1);
    rankings->addWidget(
        rankingHeading(QStringLiteral("lblCapAll"), QStringLiteral("Top Ten Promotor")), 0, 2);
    rankings->addWidget(asgData, 1, 0, Qt::AlignHCenter);
    rankings->addWidget(asgDtCabPro, 1, 1, Qt::AlignHCenter);
    rankings->addWidget(asgDtPro, 1, 2, Qt::AlignHCenter);
    rankings->setRowStretch(1, 1);
    body()->addLayout(rankings, 1);

    // Enter closes the window wherever the focused control does not take it, as Escape does.
    closeButton()->setDefault(true);
}

void TfSelTopTen::FormShow()
{
    Get_TopTen();
}

void TfSelTopTen::Get_TopTen()
{
    for (StringGrid *grid : { asgData, asgDtCabPro, asgDtPro })
        grid->grid().clearRows();
    const QString branch = fDtModul->pm_Kode;
    // A failed first request reaches the error box; the window stays open with empty grids.
    // A reply cut short keeps what it holds, like one that breaks off.
    const api::TopTen top = getList(api::topTenUrl(fDtModul->sURlNode, branch), api::readTopTen);
    try {
        // "NO": nothing to show, and nothing more to ask.
        if (top.pesan == QLatin1String("NO"))
            return;
        fillFirst(top);
        // The branch's own ranking comes from the default server address, whatever the settings.
        const api::ListResult own =
            getList(api::branchTopTenUrl(defaultServerAddress(), branch), api::readBranchTopTen);
        fill(asgDtCabPro, own.rows, true);
        if (own.error)
            throw *own.error;
    } catch (const KorvanError &error) {
        // What was filled stays; nothing else is shown to the user.
        writeDiagnostic(error);
    }
}

void TfSelTopTen::fillFirst(const api::TopTen &top)
{
    if (!top.pesan)
        throw top.error.value_or(missingMember("Pesan"));
    fill(asgDtPro, top.promoters, false);
    fill(asgData, top.branches, false);
    if (top.error)
        throw *top.error;
}

void TfSelTopTen::fill(StringGrid *grid, const RowSet &ranking, bool withKe)
{
    topten::Rows made = topten::rankingRows(ranking, withKe, QLocale());
    grid->grid().setRows(std::move(made.rows));
    if (made.error)
        throw *made.error;
}
