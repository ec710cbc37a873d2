#pragma once

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Opening a secondary window: look it up by name among the application's windows, create it when
// missing, place it, show it modally.
namespace ui {

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

// Where a window of `size` goes over the content area (left nLeft, top nTop, width nLb, height
// nTg): centred, or at the top when taller; a wider one at round((nLb + nLeft - width) / 2).
QPoint placeOver(const QRect &content, QSize size);
// `at` moved as little as keeps a window of `size` inside `area`; one larger than the area starts
// at its top or left edge.
QPoint keptInside(QPoint at, QSize size, const QRect &area);

QWidget *findWindow(const QString &name);

// A window that closes while it has the keyboard hands it back to the window it was opened over,
// as window managers do; without one (a bare X server) no window would take keys until clicked.
// Installed once for the application.
void handBackActivation();

template <typename W> W *findOrCreateWindow(const QString &name, QWidget *owner)
{
    if (auto *existing = qobject_cast<W *>(findWindow(name)))
        return existing;
    auto *created = new W(owner);
    created->setObjectName(name);
    return created;
}

} // namespace ui
