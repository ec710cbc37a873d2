#include "net/Wait.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTimer>

namespace {

WaitObserver *observer = nullptr;

} // namespace

void setWaitObserver(WaitObserver *o)
{
    observer = o;
}

void waitForReply(QNetworkReply &reply, PendingRequest &request)
{
    if (reply.isFinished())
        return;
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    WaitObserver *const shown = observer;
    if (!shown) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Clicks and keys wait until the wait window is up, which then keeps them to itself: a click
    // on the window that asked is never delivered behind the user's back.
    QTimer delay;
    delay.setSingleShot(true);
    // A coarse timer may strike up to 5 % early.
    delay.setTimerType(Qt::PreciseTimer);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(waitWindowDelay);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply.isFinished())
        return;
    shown->waitStarted(request);
    const auto ended = qScopeGuard([shown] { shown->waitEnded(); });
    if (!reply.isFinished())
        loop.exec(QEventLoop::AllEvents);
}
