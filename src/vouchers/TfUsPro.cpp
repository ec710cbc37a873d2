/*
 * Display-only window showing a promoter's data and key. The fields are read-only, and the panel
 * is disabled when the window is shown; palettes keep the text readable anyway. setKode stores the
 * code and shows it through an input mask when it fits. FormShow then fetches the key for the
 * stored code into EdPass, so setKode must be called before the window is shown.
 */
#include "vouchers/TfUsPro.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "net/Http.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three letters, three letters, two digits, in upper case.
const QString KeyCodeMask = QStringLiteral(">AAA-AAA-99");

// Each data field is read-only; only the opener and the key fetch set its text.
QLineEdit *field(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// Text colours that stay when the panel is disabled, so the data reads clearly.
void setLettering(QLineEdit *edit, const QColor &colour, double size)
{
    QPalette palette = edit->palette();
    // The same colour is set in all three groups, so disabling the panel in FormShow does not grey
    // this text.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Text, colour);
    edit->setPalette(palette);
    ui::setFontLook(edit, size);
}

} // namespace

TfUsPro::TfUsPro(QWidget *parent)
    : ViewWindow(QStringLiteral("fUsPro"), QSize(420, 278), QStringLiteral("View Key Promotor"),
        QStringLiteral("Click Here"), parent)
{
    closeButton()->setToolTip(QStringLiteral("Close Form"));
    auto *strip = new QFrame;
    strip->setObjectName(QStringLiteral("pnStrip"));
    strip->setFixedHeight(4);
    ui::setBackground(strip, QColor(0x1f, 0x4e, 0x79));
    // Inserted at index 0, so the strip sits above everything else in the body.
    body()->insertWidget(0, strip);

    EdKode = field(QStringLiteral("EdKode"));
    setLettering(EdKode, QColor(0, 0, 200), 1.0);
    EdNama = field(QStringLiteral("EdNama"));
    EdPemilik = field(QStringLiteral("EdPemilik"));
    EdPhone = field(QStringLiteral("EdPhone"));
    EdEmail = field(QStringLiteral("EdEmail"));
    EdArea = field(QStringLiteral("EdArea"));
    EdPass = field(QStringLiteral("EdPass"));
    setLettering(EdPass, QColor(200, 0, 0), 1.6);

    pnPromotor = new QFrame;
    pnPromotor->setObjectName(QStringLiteral("pnPromotor"));
    // Display only, but as readable as while enabled.
    QPalette readable = pnPromotor->palette();
    // The disabled colours are copied from the active ones, so fields without their own colours
    // stay readable when FormShow disables the panel.
    for (auto role : { QPalette::Text, QPalette::WindowText })
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    pnPromotor->setPalette(readable);
    static_cast<QFrame *>(pnPromotor)->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(pnPromotor);
    form->setContentsMargins(8, 4, 8, 4);
    form->setVerticalSpacing(2);
    form->addRow(QStringLiteral("Kode ID:"), EdKode);
    form->addRow(QStringLiteral("Nama:"), EdNama);
    form->addRow(QStringLiteral("Pemilik:"), EdPemilik);
    form->addRow(QStringLiteral("Phone:"), EdPhone);
    form->addRow(QStringLiteral("Email:"), EdEmail);
    form->addRow(QStringLiteral("Area:"), EdArea);
    form->addRow(QStringLiteral("Password:"), EdPass);
    body()->addWidget(pnPromotor, 1);
    ui::installEnterAsTab(this);
}

void TfUsPro::setKode(const QString &code)
{
    m_code = code;
    // The mask is set before the text, so setText fits the code to it; e.g. "abcdef12" is shown as
    // "ABC-DEF-12".
    EdKode->setInputMask(KeyCodeMask);
    EdKode->setText(code);
    // The mask keeps only what fits it: a code it would change is shown as it is.
    auto bare = [](QString text) { return text.remove(u'-').toUpper(); };
    // Comparing without dashes and case keeps masked codes like "abcdef12". An empty code, an
    // incomplete one such as "AB-12", or one whose characters the mask would drop or change is
    // shown unmasked and in upper case.
    if (code.isEmpty() || !EdKode->hasAcceptableInput() || bare(EdKode->text()) != bare(code)) {
        EdKode->setInputMask(QString());
        EdKode->setText(code.toUpper());
    }
}

void TfUsPro::FormShow()
{
    // The key is fetched again on every show, for the stored code trimmed.
    pnPromotor->setEnabled(false);
    Get_ItemID(m_code.trimmed());
}

void TfUsPro::Get_ItemID(const QString &code)
{
    // A failed request or a reply without "Data" reaches the error box; the key stays empty.
    EdPass->setText(
        api::readPromoterKey(getUrlBytes(api::promoterKeyUrl(fDtModul->sURlNode, code))));
}
