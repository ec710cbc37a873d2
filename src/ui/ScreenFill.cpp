/*
 * A QObject child of the window filters its events and keeps the window's geometry equal to its
 * screen's available geometry. It reconnects to each new screen's availableGeometryChanged as the
 * window moves. Being a child, it is deleted with the window.
 */
#include "ui/ScreenFill.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

class ScreenFill final : public QObject
{
public:
    explicit ScreenFill(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        follow(window->screen());
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The native window, which knows when it moves to another screen, exists from the first
        // show on.
        if (event->type() == QEvent::Show && !m_native) {
            m_native = m_window->windowHandle();
            // Connected once only, guarded by m_native, although Show comes again on every
            // re-show.
            connect(m_native, &QWindow::screenChanged, this, &ScreenFill::follow);
            follow(m_native->screen());
        }
        return false;
    }

private:
    void follow(QScreen *screen)
    {
        // Dropping the old screen's connection first stops a screen the window has left from
        // resizing it.
        disconnect(m_geometryChanged);
        if (!screen)
            return;
        m_geometryChanged =
            connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFill::fill);
        fill(screen->availableGeometry());
    }

    void fill(const QRect &area)
    {
        // Geometry is set only when it differs, which avoids needless resize events.
        if (m_window->geometry() != area)
            m_window->setGeometry(area);
    }

    QWidget *m_window;
    QWindow *m_native = nullptr;
    QMetaObject::Connection m_geometryChanged;
};

} // namespace

void fillScreen(QWidget *window)
{
    new ScreenFill(window);
}

} // namespace ui
