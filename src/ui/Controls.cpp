#include "ui/Controls.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>

#include <limits>

namespace ui {

namespace {

// Opens the calendar of a box without a date at today's month, not at the box's earliest date.
class CalendarAtToday final : public QObject
{
public:
    explicit CalendarAtToday(QDateEdit *box)
        : QObject(box)
        , m_box(box)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && optionalDate(m_box).isNull()) {
            const QDate today = QDate::currentDate();
            static_cast<QCalendarWidget *>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit *m_box;
};

} // namespace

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

QDateEdit *optionalDateBox(const char *name)
{
    auto *box = named<QDateEdit>(name);
    // The earliest date stands for none and shows as a blank.
    box->setSpecialValueText(QStringLiteral(" "));
    box->setCalendarPopup(true);
    box->calendarWidget()->installEventFilter(new CalendarAtToday(box));
    return box;
}

void setOptionalDate(QDateEdit *box, QDate date)
{
    box->setDate(date.isValid() && date > box->minimumDate() ? date : box->minimumDate());
}

QDate optionalDate(const QDateEdit *box)
{
    return box->date() == box->minimumDate() ? QDate() : box->date();
}

} // namespace ui
