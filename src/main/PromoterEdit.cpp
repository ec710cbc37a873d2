// Editing a promoter in the main window's edit panel: edit mode, saving and the write-back.
#include "main/TfMainForm.h"

#include "api/Bodies.h"
#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Errors.h"
#include "net/Http.h"
#include "net/WireDates.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/StringGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

using namespace api::promoter;

namespace {

const QString Title = QString::fromLatin1(ui::AppTitle);

} // namespace

void TfMainForm::editPromoter()
{
    Buka_BTN(false);
    showMenuBar(false);
    EdPemilik->setFocus();
}

void TfMainForm::leaveEditMode()
{
    Buka_BTN(true);
    showMenuBar(true);
}

void TfMainForm::showMenuBar(bool shown)
{
    // The blank keeps the panels where the user's eyes and pointer are.
    m_menuRoom->setFixedHeight(MMenu->height());
    m_menuRoom->setVisible(!shown);
    MMenu->setVisible(shown);
}

void TfMainForm::savePromoter()
{
    // A failed request throws: the panel stays in edit mode with what the user typed. So does a
    // lost answer, where sending the same edit again is harmless.
    QString pesan;
    try {
        pesan = KirimData(api::promoterEditUrl(fDtModul->sURlNode, EdKode->text()));
    } catch (const AnswerLostError &lost) {
        ui::showTask(Title,
            QStringLiteral("Jawaban server atas perubahan data promotor tidak diterima utuh (%1)."
                           "\n\nHasilnya tidak diketahui: perubahan mungkin sudah tersimpan, "
                           "mungkin belum. Data masih di layar; simpan lagi untuk memastikan.")
                .arg(lost.message()));
        return;
    }
    if (pesan != QLatin1String("OK")) {
        ui::showTask(Title, QStringLiteral("Data promotor ditolak server: ") + pesan);
        return;
    }
    ui::showTask(Title, QStringLiteral("Data Sudah Di-Update"));
    Sel_Update();
    leaveEditMode();
}

QString TfMainForm::KirimData(const QString &aURL)
{
    // The institution is sent as the panel's promoter holds it; an empty one goes as "--" and
    // stays "--" until another row is chosen.
    Lembaga = api::textOrPlaceholder(Lembaga);
    const api::PromoterEdit edit { EdKode->text(), EdNama->text(), EdPemilik->text(),
        EdPhone->text(), EdEmail->text(), Lembaga, EdArea->text(), EdProID->text(), EdProNm->text(),
        chkP->isChecked(), chkW->isChecked(), ui::optionalDate(EdTgl1) };
    return ::KirimData(aURL, api::promoterEditBody(edit, QDate::currentDate()), "pesan");
}

void TfMainForm::Sel_Update()
{
    StringGridModel &grid = asgData->grid();
    const int row = grid.findRow(KodeID, EdKode->text());
    if (row < 0)
        return;
    const std::pair<int, QString> cells[] = {
        { Nama, EdNama->text() },
        { Pemilik, EdPemilik->text() },
        { Area, EdArea->text() },
        { Propinsi, api::provinceText(EdProID->text(), EdProNm->text()) },
        { Aktif, chkAktif->isChecked() ? QStringLiteral("1") : QStringLiteral("0") },
        { Phone, EdPhone->text() },
        { Email, EdEmail->text() },
        { Kelamin, api::genderCode(chkP->isChecked(), chkW->isChecked()) },
        { TglLahir, formatWireDate(ui::optionalDate(EdTgl1)) },
    };
    // No birth date writes the empty text, as the list had it.
    for (const auto &[column, text] : cells)
        grid.setRowValue(row, column, text);
}

QString TfMainForm::provinceForCities()
{
    const QString id = EdProID->text().trimmed();
    if (id.isEmpty() || id == QLatin1String("--") || id == QLatin1String("__")) {
        ui::showTask(Title, QStringLiteral("Propinsi ID, Belum Ada"));
        return {};
    }
    return id;
}
