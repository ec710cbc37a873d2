#include "pickers/TfSelKota.h"

#include "ui/StringGrid.h"

#include <QLineEdit>

TfSelKota::TfSelKota(QWidget *parent)
    : PickerDialog(
        { "fSelKota", QStringLiteral("Form Pilih Propinsi/Kota"), QSize(426, 566),
            { QStringLiteral("Kode ID"), QStringLiteral("Nama") }, { 107, 274 },
            QStringLiteral("Searh :"), QStringLiteral("Jml. Record :"), &api::readRegions },
        parent)
{
    QPalette palette = asgData->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 128, 192));
    asgData->setPalette(palette);
}

void TfSelKota::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    Edit1->clear();
}
