/*
 * Geometry and lookup helpers for secondary windows. They cover half-even rounding, centring a
 * window over a content area, pulling a position back inside an area and finding a top-level
 * window by object name. handBackActivation installs an application-wide event filter once. When a
 * child window hides, the filter reactivates the window beneath it on a later event-loop turn.
 */
#include "ui/Windows.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ui {

int roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    // Traced: 2.6 gives 3; 2.5 (floor 2, even) gives 2; 3.5 (floor 3, odd) gives 4; -2.5 (floor
    // -3, odd) gives -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return int(floor) + 1;
    return int(floor);
}

QPoint placeOver(const QRect &content, QSize size)
{
    const int nTop = content.top(), nLeft = content.left();
    const int nTg = content.height(), nLb = content.width();
    // Traced: top 100, height 600, window 400 gives round(200 / 2) + 100 = 200.
    const int top = nTg < size.height() ? nTop : roundHalfEven((nTg - size.height()) / 2.0) + nTop;
    // Traced for a wider window: left 100, width 300, window 500 gives round((300 + 100 - 500) /
    // 2) = -50, because the left edge is halved along with the rest.
    const int left = nLb < size.width() ? roundHalfEven((nLb + nLeft - size.width()) / 2.0)
                                        : roundHalfEven((nLb - size.width()) / 2.0) + nLeft;
    return { left, top };
}

QPoint keptInside(QPoint at, QSize size, const QRect &area)
{
    const auto kept = [](int at, int length, int start, int room) {
        // Traced: at 900, length 200, start 0, room 1000 gives min(900, 800) = 800. When length
        // exceeds room, the min goes below start and the max brings it back to start.
        return std::max(start, std::min(at, start + room - length));
    };
    return { kept(at.x(), size.width(), area.left(), area.width()),
        kept(at.y(), size.height(), area.top(), area.height()) };
}

QWidget *findWindow(const QString &name)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

namespace {

class ActivationHandOver final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returns false on every path, so the filter only watches and never swallows an event.
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->parentWidget())
            return false;
        // Once the closing has run its course, so a focus set meanwhile is the one restored, and
        // only while no other window has the keyboard.
        QTimer::singleShot(0, this, [under = QPointer<QWidget>(window->parentWidget()->window())] {
            const QWidget *active = QApplication::activeWindow();
            if (under && under->isVisible() && (!active || !active->isVisible()))
                under->activateWindow();
        });
        return false;
    }
};

} // namespace

void handBackActivation()
{
    static QPointer<ActivationHandOver> installed;
    // The QPointer clears if the filter object is deleted, which lets a later call install a new
    // one.
    if (installed)
        return;
    installed = new ActivationHandOver(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
