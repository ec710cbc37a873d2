/*
 * Test helpers that poll the application every 5 ms with a QTimer, since a modal window runs
 * exec()'s own event loop and only such timers keep firing inside it. ModalCloser closes any modal
 * that appears, and WaitWindowWatch finds the visible widget named "waitDialog", notes its first
 * showing, labels and placement, and can press its cancel button or Escape. answerNextModal hands
 * the next modal that is not the wait window to a callback. WidgetTest's SetUp installs a message
 * recorder and a fixed connection state, and TearDown clears both before ServerTest's own
 * teardown.
 */
#include "WidgetTest.h"

#include "net/ConnectionKind.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

ModalCloser::ModalCloser()
{
    // The timer is a member, so it stops when the closer is destroyed and the captured this never
    // outlives it.
    QObject::connect(&m_watch, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_closedAny = true;
            modal->close();
        }
    });
    m_watch.start(5);
}

QWidget *shownWaitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("waitDialog") && w->isVisible())
            return w;
    }
    return nullptr;
}

WaitWindowWatch::WaitWindowWatch(Action action)
{
    m_clock.start();
    QObject::connect(&m_watch, &QTimer::timeout, [this, action] {
        QWidget *wait = shownWaitWindow();
        if (!wait)
            return;
        // Only the first sighting sets the time, so -1 still means never shown.
        if (m_shownAfter < 0)
            m_shownAfter = m_clock.elapsed();
        const QWidget *asking = wait->parentWidget();
        // The window must be application-modal, have a parent whose frame holds the wait window's
        // centre, and fit wholly inside the screen's available area.
        m_modalOver = wait->windowModality() == Qt::ApplicationModal && asking
            && asking->frameGeometry().contains(wait->frameGeometry().center())
            && wait->screen()->availableGeometry().contains(wait->frameGeometry());
        // Refilled on each tick, so the texts are those of the last time the window was seen.
        m_texts.clear();
        for (const QLabel *label : wait->findChildren<QLabel *>()) {
            if (label->isVisible())
                m_texts << label->text();
        }
        // The press repeats on every tick while the window is still shown.
        if (action == Action::PressBatal)
            QTest::mouseClick(wait->findChild<QPushButton *>("cancelWaitButton"), Qt::LeftButton);
        else if (action == Action::PressEscape)
            QTest::keyClick(wait, Qt::Key_Escape);
    });
    m_watch.start(5);
}

void WidgetTest::SetUp()
{
    ServerTest::SetUp();
    ui::setMessageRecorder([this](ui::MessageKind kind, const QString &title, const QString &text) {
        messages.push_back({ kind, title, text });
    });
    setConnectionStateSource([] { return ConnectionState { true, false, true, false, false }; });
}

void WidgetTest::TearDown()
{
    setConnectionStateSource({});
    ui::setMessageRecorder({});
    ServerTest::TearDown();
}

QStringList WidgetTest::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts << m.text;
    return texts;
}

void answerNextModal(
    std::function<void(QWidget *modal)> answer, std::function<bool(QWidget *modal)> ready)
{
    // Polls until the modal is up: exec() starts its own event loop, where this timer fires.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QDeadlineTimer deadline(std::chrono::seconds(10));
    QObject::connect(timer, &QTimer::timeout,
        [timer, deadline, answer = std::move(answer), ready = std::move(ready)] {
            QWidget *modal = QApplication::activeModalWidget();
            // The wait window may come up first; polling goes on until the real modal is active.
            if (modal && modal->objectName() == QLatin1String("waitDialog"))
                return;
            // The deadline was fixed when answerNextModal was called, so the ten seconds count
            // from the call, not from the modal's showing.
            if (!modal || (ready && !ready(modal) && !deadline.hasExpired()))
                return;
            // The timer has no parent, so deleteLater is what frees it; stopping first keeps a
            // slow answer from being called twice.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        });
    timer->start();
}
