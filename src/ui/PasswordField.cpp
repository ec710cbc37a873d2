#include "ui/PasswordField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace ui {

namespace {

// The application's style in everything but the password character.
class StarPasswordStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void makePasswordField(QLineEdit *edit)
{
    // One style serves every password field and lives as long as the application.
    static QPointer<QStyle> stars;
    if (!stars) {
        stars = new StarPasswordStyle(QApplication::style()->name());
        stars->setParent(qApp);
    }
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyle(stars);
}

} // namespace ui
