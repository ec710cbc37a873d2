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
    // The range asks for room for "-2,147,483,648"; a balance needs far less, and narrow
    // screens need the space.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999")) + 12);
    return box;
}

} // namespace ui
