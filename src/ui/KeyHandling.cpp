#include "ui/KeyHandling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

bool takesTabFocus(const QWidget *w, const QWidget *window)
{
    return w->window() == window && w->isEnabled() && w->isVisible()
        && (w->focusPolicy() & Qt::TabFocus);
}

class EnterAsTab final : public QObject
{
public:
    EnterAsTab(QWidget *window, int moves)
        : QObject(window)
        , m_window(window)
        , m_moves(moves)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        focusNext(m_window);
        for (int i = 1; i < m_moves; ++i)
            QTimer::singleShot(0, m_window, [w = m_window] { focusNext(w); });
        return true;
    }

private:
    QWidget *m_window;
    int m_moves;
};

class HeaderDrag final : public QObject
{
public:
    HeaderDrag(QWidget *window, int band)
        : QObject(window)
        , m_window(window)
        , m_band(band)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_window)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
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
    QWidget *m_window;
    int m_band;
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace

void focusNext(QWidget *window)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window)
        start = window;
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (takesTabFocus(w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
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
