/*
 * Builds the shared picker window and routes its keys. The constructor assembles a header band
 * with two text boxes and a panel holding the filter box, the count label and the grid. It then
 * filters the events of those four controls, so eventFilter decides what Enter, Escape, Down and
 * Space do. Load_Dt refills the grid through the reader that Setup supplies, and the filter box's
 * text narrows the rows by the searched columns. choose copies a row into pKode, pNama and pArea
 * and accepts; enterPressed is the hook a picker overrides.
 */
#include "pickers/PickerDialog.h"

#include "net/Errors.h"
#include "net/Http.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/StringGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using ui::named;

PickerDialog::PickerDialog(const Setup &setup, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_read(setup.read)
    , m_searched(setup.searched)
{
    setObjectName(QString::fromLatin1(setup.name));
    setFixedSize(setup.size);

    // They serve the keyboard only, as the default and the cancel button.
    btnOK = named<QPushButton>("btnOK", QStringLiteral("&OK"), this);
    btnCancel = named<QPushButton>("btnCancel", QStringLiteral("&Cancel"), this);
    // No focus keeps both buttons out of the tab order. eventFilter clicks them for Enter and
    // Escape, and their clicked signals close the dialog.
    for (QPushButton *b : { btnOK, btnCancel }) {
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    QVBoxLayout *layout = ui::framedLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(buildHeader(setup.title));
    layout->addWidget(buildList(setup), 1);

    setTabOrder(txtKode, txtNama);
    setTabOrder(txtNama, Edit1);
    setTabOrder(Edit1, asgData);
    // This must come after buildHeader and buildList, which create these controls; the dialog then
    // sees their events before they do.
    for (QWidget *w : std::initializer_list<QWidget *> { txtKode, txtNama, Edit1, asgData })
        w->installEventFilter(this);
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this,
        [this](const QString &text) { asgData->grid().narrowDown(m_searched, text); });
    // The index row counts from 0 and choose counts from 1, hence the + 1.
    ui::connectGuarded(asgData, &StringGrid::doubleClicked, this,
        [this](const QModelIndex &index) { choose(index.row() + 1); });
    ui::installHeaderDrag(this);
}

QWidget *PickerDialog::buildHeader(const QString &title)
{
    QLabel *band = ui::headerBand(title, 73);
    band->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    band->setContentsMargins(6, 6, 4, 6);
    txtKode = named<QLineEdit>("txtKode");
    txtKode->setFixedWidth(100);
    txtNama = named<QLineEdit>("txtNama");
    txtNama->setFixedWidth(300);
    // The layout is set on the band label itself, so the boxes appear inside the band,
    // bottom-aligned under the title, which sits at the top left.
    auto *boxes = new QHBoxLayout(band);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(4);
    boxes->addWidget(txtKode, 0, Qt::AlignBottom);
    boxes->addWidget(txtNama, 0, Qt::AlignBottom);
    boxes->addStretch();
    return band;
}

QWidget *PickerDialog::buildList(const Setup &setup)
{
    auto *panel = new QWidget;
    Edit1 = named<QLineEdit>("Edit1");
    lblJml = named<QLabel>("lblJml", QStringLiteral("0"));
    lblJml->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblJml->setMinimumWidth(60);
    asgData = new StringGrid(setup.headers, int(setup.headers.size()));
    asgData->setObjectName(QStringLiteral("asgData"));
    // Widths are applied by index; a column past the end of the widths list keeps its default
    // width.
    for (std::size_t c = 0; c < setup.widths.size(); ++c)
        asgData->setColumnWidth(int(c), setup.widths[c]);
    asgData->verticalHeader()->setDefaultSectionSize(21);
    asgData->horizontalHeader()->setFixedHeight(22);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(setup.filterCaption));
    bar->addWidget(Edit1, 1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(setup.countCaption));
    bar->addWidget(lblJml);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(asgData, 1);
    return panel;
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing narrows the list at once; Down goes into it.
    Edit1->setFocus();
}

void PickerDialog::Load_Dt(const QString &aFile)
{
    // The rows are cleared before the request, so a throwing getList leaves the list empty rather
    // than stale.
    asgData->grid().clearRows();
    // Not caught: without a reply the caller does not show the picker. A reply cut short keeps
    // its rows, like one that breaks off.
    api::ListResult list = getList(aFile, m_read);
    // The count is read before the rows are moved into the grid. It counts every row read, not
    // only the rows the filter leaves.
    lblJml->setText(QString::number(list.rows.rowCount()));
    asgData->grid().setRows(std::move(list.rows));
    // The list shows what the filter box says, also when the box kept its text from before.
    if (!Edit1->text().isEmpty())
        asgData->grid().narrowDown(m_searched, Edit1->text());
    if (list.error)
        writeDiagnostic(*list.error);
}

int PickerDialog::highlightedRow() const
{
    const QModelIndex current = asgData->currentIndex();
    // A current cell that is not also selected counts as none. A selected current row with index 4
    // gives 5.
    if (!current.isValid() || !asgData->selectionModel()->isRowSelected(current.row()))
        return 0;
    return current.row() + 1;
}

void PickerDialog::enterPressed(bool inList)
{
    if (inList)
        ui::focusNext(this);
    else
        btnOK->click();
}

void PickerDialog::choose(int row)
{
    // An invalid current index gives row -1 + 1 = 0, which returns here and leaves the choice
    // untouched.
    if (row < 1 || row > asgData->dataRowCount())
        return;
    pKode = asgData->cell(0, row);
    pNama = asgData->cell(1, row);
    pArea = asgData->cell(2, row);
    accept();
}

bool PickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool inList = watched == asgData;
    const bool inHeader = watched == txtKode || watched == txtNama;
    if (event->type() == QEvent::FocusIn && inHeader) {
        (watched == txtKode ? txtNama : txtKode)->clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning true keeps the control from handling Enter itself.
        enterPressed(inList);
        return true;
    case Qt::Key_Escape:
        btnCancel->click();
        return true;
    case Qt::Key_Down:
        // From the filter box, when rows are present, Down selects the current row, or row 0 when
        // none is current (-1 becomes 0). Down is swallowed in the header boxes and passed on
        // elsewhere.
        if (watched == Edit1 && asgData->dataRowCount() > 0) {
            asgData->setFocus();
            asgData->selectRow(std::max(asgData->currentIndex().row(), 0));
            return true;
        }
        return inHeader;
    case Qt::Key_Space:
        // Outside the list, Space is left to the text boxes so they can type it.
        if (!inList)
            return false;
        choose(asgData->currentIndex().row() + 1);
        return true;
    default:
        return false;
    }
}
