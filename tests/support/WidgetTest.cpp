#include "WidgetTest.h"

#include "net/ConnectionKind.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

ModalCloser::ModalCloser()
{
    QObject::connect(&m_watch, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_closedAny = true;
            modal->close();
        }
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
            if (!modal || (ready && !ready(modal) && !deadline.hasExpired()))
                return;
            timer->stop();
            timer->deleteLater();
            answer(modal);
        });
    timer->start();
}
