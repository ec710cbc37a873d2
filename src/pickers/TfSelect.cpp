/*
 * Sets up the promoter picker on PickerDialog: three columns read by api::readPromoterPicks, with
 * the filter box narrowing by the code column only. Enter keeps the base behaviour, and the grid
 * is restyled so that column 0 is centred in blue.
 */
#include "pickers/TfSelect.h"

#include "ui/StringGrid.h"

#include <QHeaderView>

TfSelect::TfSelect(QWidget *parent)
    : PickerDialog(
        { "fSelect", QStringLiteral("Form Pilih Nama Promotor"), QSize(419, 566),
            { QStringLiteral("Kode ID"), QStringLiteral("Nama"), QStringLiteral("Area") },
            { 107, 155, 100 }, QStringLiteral("Filter KodeDI:"), QStringLiteral("Jml. Record:"),
            &api::readPromoterPicks, { 0 } },
        parent)
{
    // The code stands out; every other cell, the header's included, reads from the left.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    asgData->grid().setCellAlignment(left);
    asgData->grid().setColumnLook(0, Qt::AlignCenter, Qt::blue, true);
    asgData->horizontalHeader()->setDefaultAlignment(left);
}
