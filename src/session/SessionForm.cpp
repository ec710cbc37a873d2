/*
 * Builds the shared parts of the login and password dialogs: prompt fields, a fixed borderless
 * layout with OK and Cancel, and the check of the two entries before a request.
 * layOutSessionDialog takes fields already made by promptEdit and returns the buttons it creates,
 * so each dialog connects its own handlers to them.
 */
#include "session/SessionForm.h"

#include "ui/KeyHandling.h"
#include "ui/Look.h"
#include "ui/Messages.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace session {

QLineEdit *promptEdit(const QString &name, const QString &hint, const QString &prompt)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(prompt);
    edit->setToolTip(hint);
    return edit;
}

DialogButtons layOutSessionDialog(QDialog *dialog, const QString &heading, const QString &banner,
    const QList<QPair<QString, QLineEdit *>> &fields)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setFixedSize(301, 235);

    auto *title = new QLabel(heading);
    title->setObjectName(QStringLiteral("headingLabel"));
    ui::setFontLook(title, 1.4);

    // With autoDefault off, neither button becomes the default that Enter would press while a
    // field has the focus.
    DialogButtons buttons { new QPushButton(QStringLiteral("&OK")),
        new QPushButton(QStringLiteral("&Cancel")) };
    buttons.ok->setObjectName(QStringLiteral("cmdOK"));
    buttons.cancel->setObjectName(QStringLiteral("cmdClose"));
    buttons.ok->setAutoDefault(false);
    buttons.cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    for (const auto &[label, edit] : fields)
        form->addRow(label, edit);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(buttons.ok);
    buttonRow->addWidget(buttons.cancel);
    QVBoxLayout *layout = ui::framedLayout(dialog);
    layout->addWidget(title);
    layout->addWidget(new QLabel(banner));
    layout->addStretch();
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttonRow);

    // Tab runs through the fields in the given order, then to OK and Cancel; the last field is
    // chained to OK, so fields must hold at least one entry.
    QWidget *previous = nullptr;
    for (const auto &field : fields) {
        if (previous)
            QWidget::setTabOrder(previous, field.second);
        previous = field.second;
    }
    QWidget::setTabOrder(previous, buttons.ok);
    QWidget::setTabOrder(buttons.ok, buttons.cancel);

    ui::installEnterAsTab(dialog);
    ui::installHeaderDrag(dialog);
    return buttons;
}

std::optional<Credentials> filledCredentials(QLineEdit *user, QLineEdit *pass, QPushButton *cancel)
{
    if (cancel->hasFocus())
        return std::nullopt;
    // Blanks around either entry are dropped, so a password made only of spaces counts as missing.
    const Credentials given { user->text().trimmed(), pass->text().trimmed() };
    if (given.user.isEmpty()) {
        ui::showInformation(QStringLiteral("User Name Belum Diisi......!"));
        user->setFocus();
        return std::nullopt;
    }
    if (given.pass.isEmpty()) {
        ui::showInformation(QStringLiteral("Password ID Belum Diisi......!"));
        pass->setFocus();
        return std::nullopt;
    }
    return given;
}

} // namespace session
