#pragma once

#include <QSpinBox>
#include <QString>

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

} // namespace ui
