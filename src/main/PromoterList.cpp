// The branch's promoter list in the main window: loading, selection and narrow-down.
#include "main/TfMainForm.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "main/WholeNumber.h"
#include "net/Errors.h"
#include "net/Http.h"
#include "net/WireDates.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/StringGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

using namespace api::promoter;

void TfMainForm::Load_Data()
{
    // A reload shows the whole list in the server's order: no narrow-down, no sort.
    asgData->grid().clearRows();
    Edit1->clear();
    Edit2->clear();
    // Not protected: without the list the login stops here. A list cut short keeps its rows.
    api::ListResult list =
        getList(api::promotersUrl(fDtModul->sURlNode, fDtModul->pm_Kode), api::readPromoters);
    try {
        const int count = list.rows.rowCount();
        asgData->grid().setRows(std::move(list.rows));
        if (count > 0) {
            nRow = 1;
            lblDtRec->setText(QLocale().toString(count));
        }
        if (list.error)
            throw *list.error;

        Get_ItemID(1);
        lblKodeU->setText(fDtModul->pm_Kode);
        lblNamaU->setText(fDtModul->pm_Nama);
        lblBagU->setText(fDtModul->pm_Bag);
        lblStaU->setText(fDtModul->pm_Sta);

        const api::BranchBalance balance = getList(
            api::branchBalanceUrl(fDtModul->sURlNode, fDtModul->pm_Kode), api::readBranchBalance);
        if (balance.nama)
            lblNamaC->setText(*balance.nama);
        if (balance.pemilik)
            lblMilikC->setText(*balance.pemilik);
        if (balance.totalV) {
            lblJVou->setText(*balance.totalV);
            SaldoB->setValue(wholeNumber(*balance.totalV));
        }
        if (balance.totalF) {
            lblJFre->setText(*balance.totalF);
            SaldoF->setValue(wholeNumber(*balance.totalF));
        }
        if (balance.error)
            throw *balance.error;
    } catch (const KorvanError &error) {
        // What was loaded stays; the rest of the loading is skipped.
        writeDiagnostic(error);
    }
}

void TfMainForm::Get_ItemID(int row)
{
    auto cell = [&](int column) { return asgData->cell(column, row); };
    EdKode->setText(cell(KodeID));
    EdNama->setText(cell(Nama));
    EdPemilik->setText(cell(Pemilik));
    EdPhone->setText(cell(Phone));
    EdEmail->setText(cell(Email));
    EdArea->setText(cell(Area));
    Lembaga = cell(api::promoter::Lembaga);

    // "32_Jawa Barat": the id is two characters, the third is dropped.
    const QString province = cell(Propinsi).trimmed();
    EdProID->setText(province.left(2));
    EdProNm->setText(province.mid(3));

    chkAktif->setChecked(cell(Aktif) == QLatin1String("1"));
    // Neither choice is checked for an unknown gender, which an exclusive group would not allow.
    chkP->group()->setExclusive(false);
    chkP->setChecked(cell(Kelamin) == QLatin1String("L"));
    chkW->setChecked(!chkP->isChecked() && cell(Kelamin) == QLatin1String("P"));
    chkP->group()->setExclusive(true);

    const QString born = cell(TglLahir);
    ui::setOptionalDate(EdTgl1, isNoDate(born) ? QDate() : wireToDateTime(born).date());

    // The request is not protected; a reply that cannot be read leaves the balances as they were.
    const QByteArray reply = getUrlBytes(api::promoterBalanceUrl(fDtModul->sURlNode, cell(KodeID)));
    try {
        const api::VoucherTotals totals = api::readPromoterBalance(reply);
        const int paid = wholeNumber(totals.totalV);
        const int free = wholeNumber(totals.totalF);
        SalJml->setValue(paid);
        SalFre->setValue(free);
    } catch (const KorvanError &) {
    }
}

void TfMainForm::connectPromoterList()
{
    // The boxes do not combine: the one changed last decides what shows.
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this,
        [this](const QString &text) { asgData->grid().narrowDown(KodeID, text); });
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this,
        [this](const QString &text) { asgData->grid().narrowDown(Nama, text); });
    ui::connectGuarded(asgData, &StringGrid::cellClicked, this, [this](int, int row) {
        nRow = row;
        Get_ItemID(row);
    });
    connect(asgData, &StringGrid::rowSelected, this, [this](int row) { nRow = row; });
}
