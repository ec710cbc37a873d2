/*
 * Sets up the province and city picker on PickerDialog: two columns, both searched by the filter
 * box, rows read by api::readRegions, and its own highlight colour. Each showing clears the choice
 * and the filter box. Enter goes through highlightedRow, so a result of 0 chooses nothing.
 */
#include "pickers/TfSelKota.h"

#include "ui/StringGrid.h"

#include <QLineEdit>

TfSelKota::TfSelKota(QWidget *parent)
    : PickerDialog({ "fSelKota", QStringLiteral("Form Pilih Propinsi/Kota"), QSize(426, 566),
                       { QStringLiteral("Kode ID"), QStringLiteral("Nama") }, { 107, 274 },
                       QStringLiteral("Searh :"), QStringLiteral("Jml. Record :"),
                       &api::readRegions, { 0, 1 } },
        parent)
{
    QPalette palette = asgData->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 128, 192));
    asgData->setPalette(palette);
}

void TfSelKota::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    // A choice left from the province list must never reach the city's caller, or the reverse.
    pKode.clear();
    pNama.clear();
    pArea.clear();
    Edit1->clear();
}

void TfSelKota::enterPressed(bool)
{
    if (const int row = highlightedRow())
        choose(row);
}
