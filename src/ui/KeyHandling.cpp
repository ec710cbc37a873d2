#include "ui/KeyHandling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// As Qt's own Tab: a widget that hands its focus on (the line edit inside a date or spin box) is
// no stop of its own, or the focus would land back where it started.
bool takesTabFocus(const QWidget *w, const QWidget *window)
{
    return w->window() == window && w->isEnabled() && w->isVisible()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// Sees the events of every widget of one window before the widget does: an application-wide
// filter, living as long as the window.
class WindowFilter : public QObject
{
public:
    explicit WindowFilter(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    // The widget behind `watched` when it belongs to the window.
    QWidget *inWindow(QObject *watched) const
    {
        auto *w = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
        return w && w->window() == m_window ? w : nullptr;
    }

    QWidget *m_window;
};

class EnterAsTab final : public WindowFilter
{
public:
    EnterAsTab(QWidget *window, int moves)
        : WindowFilter(window)
        , m_moves(moves)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !inWindow(watched))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        moveOn(focusNext(m_window), m_moves - 1);
        return true;
    }

private:
    void moveOn(QWidget *landed, int movesLeft)
    {
        if (!landed || movesLeft <= 0)
            return;
        QTimer::singleShot(0, m_window, [this, landed = QPointer<QWidget>(landed), movesLeft] {
            if (landed && QApplication::focusWidget() == landed)
                moveOn(focusNext(m_window), movesLeft - 1);
        });
    }

    int m_moves;
};

class HeaderDrag final : public WindowFilter
{
public:
    HeaderDrag(QWidget *window, int band)
        : WindowFilter(window)
        , m_band(band)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return false;
        QWidget *w = inWindow(watched);
        if (!w)
            return false;
        // Only now is the event known to be a mouse event.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && w->focusPolicy() == Qt::NoFocus
                && m_window->mapFromGlobal(mouse->globalPosition().toPoint()).y() < m_band) {
                m_grab = mouse->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
                m_dragging = true;
                return true;
            }
            return false;
        case QEvent::MouseMove:
            if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
                m_window->move(mouse->globalPosition().toPoint() - m_grab);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    int m_band;
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace

QWidget *focusNext(QWidget *window)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window)
        start = window;
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (takesTabFocus(w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return w;
        }
    }
    return nullptr;
}

void installEnterAsTab(QWidget *window, int moves)
{
    new EnterAsTab(window, moves);
}

void installHeaderDrag(QWidget *window, int band)
{
    new HeaderDrag(window, band);
}

} // namespace ui
