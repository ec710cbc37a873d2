#pragma once

#include <QDate>
#include <QSpinBox>
#include <QString>

class QDateEdit;

#include <utility>

// Small makers for the controls the windows share.
namespace ui {

// A widget carrying its given object name.
template <typename W, typename... Args> W *named(const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A read-only whole number with thousands grouping: the voucher balances.
QSpinBox *balanceBox(const char *name);

// A date box that may hold no date: then it shows nothing and its calendar opens at today's month.
QDateEdit *optionalDateBox(const char *name);
// Sets the date; a null date leaves the box without one.
void setOptionalDate(QDateEdit *box, QDate date);
// The date shown; a null date when the box holds none.
QDate optionalDate(const QDateEdit *box);

} // namespace ui
