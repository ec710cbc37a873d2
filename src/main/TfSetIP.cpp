#include "main/TfSetIP.h"

#include "app/ServerChoices.h"
#include "app/TfDtModul.h"
#include "ui/Guard.h"
#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfSetIP::TfSetIP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(394, 257);

    auto *heading = new QLabel(QStringLiteral("Form Set IP Server"), this);
    ui::setFontLook(heading, 1.4);
    auto *prompt = new QLabel(QStringLiteral("Pilih Salah Satu IP"), this);

    // A list, not a free text: a typed host would be paired with the second choice's API host,
    // so the header would show one server while the requests go to another.
    cboIP = new QComboBox(this);
    cboIP->setObjectName(QStringLiteral("cboIP"));
    const ServerChoices choices = serverChoices();
    cboIP->addItems({ choices.first.host1, choices.second.host1 });
    auto *ipLabel = new QLabel(QStringLiteral("&IP :"), this);
    ipLabel->setBuddy(cboIP);
    auto *group = new QGroupBox(QStringLiteral("List IP"), this);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(ipLabel);
    groupLayout->addWidget(cboIP, 1);

    AdvGlowButton4 = new QPushButton(QStringLiteral("Click Here"), this);
    AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));
    AdvGlassButton6 = new QPushButton(QStringLiteral("&Save"), this);
    AdvGlassButton6->setObjectName(QStringLiteral("AdvGlassButton6"));
    for (QPushButton *button : { AdvGlowButton4, AdvGlassButton6 })
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AdvGlowButton4);
    buttons->addStretch();
    buttons->addWidget(AdvGlassButton6);

    auto *layout = ui::framedLayout(this);
    layout->addWidget(heading);
    layout->addWidget(prompt);
    layout->addStretch();
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(buttons);

    setTabOrder(cboIP, AdvGlassButton6);
    setTabOrder(AdvGlassButton6, AdvGlowButton4);
    ui::connectGuarded(AdvGlassButton6, &QPushButton::clicked, this, [this] { saveClick(); });
    ui::connectGuarded(AdvGlowButton4, &QPushButton::clicked, this, [this] { reject(); });
    ui::installEnterAsTab(this);
    ui::installHeaderDrag(this);
}

void TfSetIP::showEvent(QShowEvent *event)
{
    cboIP->setCurrentIndex(0);
    cboIP->setFocus();
    QDialog::showEvent(event);
}

void TfSetIP::saveClick()
{
    ui::showTask(QString::fromLatin1(ui::AppTitle),
        QStringLiteral("Sedang Update IP, Silakan Tunggu......!"));
    const ServerPair pair = serverPairFor(cboIP->currentText());
    fDtModul->Host1 = pair.host1;
    fDtModul->Host2 = pair.host2;
    if (!saveServerPair(pair)) {
        // The connection check re-reads BD1.ini, so an unsaved choice would silently keep the old
        // server: say so and let the user try again or close.
        ui::showTask(QString::fromLatin1(ui::AppTitle),
            QStringLiteral("BD1.ini tidak dapat ditulis, IP server tidak tersimpan."));
        return;
    }
    accept(); // the opener checks the connection again
}
