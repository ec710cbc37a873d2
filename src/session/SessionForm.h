#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QDialog;
class QLineEdit;
class QPushButton;

// What the login and the password dialogs share: their look, their fields and the checks made
// before either asks the server.
namespace session {

// A field with its hint and its prompt while empty.
QLineEdit *promptEdit(const QString &name, const QString &hint, const QString &prompt);

struct DialogButtons
{
    QPushButton *ok; // cmdOK, "&OK"
    QPushButton *cancel; // cmdClose, "&Cancel"
};
// Lays the dialog out: borderless, 301 x 235, heading, banner, the labelled fields, OK and Cancel;
// Enter moves to the next control and the header band drags the dialog.
DialogButtons layOutSessionDialog(QDialog *dialog, const QString &heading, const QString &banner,
    const QList<QPair<QString, QLineEdit *>> &fields);

// The user name and password, trimmed, when both are filled in. Otherwise says which is missing
// and puts the focus there; does nothing at all while Cancel has the focus.
struct Credentials
{
    QString user;
    QString pass;
};
std::optional<Credentials> filledCredentials(QLineEdit *user, QLineEdit *pass, QPushButton *cancel);

} // namespace session
