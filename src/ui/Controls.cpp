#include "ui/Controls.h"

#include <limits>

namespace ui {

QSpinBox *balanceBox(const char *name)
{
    auto *box = named<QSpinBox>(name);
    box->setReadOnly(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    box->setGroupSeparatorShown(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace ui
