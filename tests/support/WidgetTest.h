#pragma once

#include "ServerTest.h"

#include "ui/Messages.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

// A widget test against the fake server: message boxes are recorded instead of shown, and the
// machine's network reads as a LAN.
class WidgetTest : public ServerTest
{
protected:
    struct Message
    {
        ui::MessageKind kind;
        QString title;
        QString text;
    };

    void SetUp() override;
    void TearDown() override;

    std::vector<Message> messages;
    // The texts of the recorded messages, in order.
    QStringList messageTexts() const;
};

// Runs `answer` on the modal window that is about to be shown (never the wait window), as soon as
// it is up and `ready` (if given) says so; after ten seconds it answers anyway, so a test fails
// instead of hanging. The wait never blocks: a window that loads its data in a request of its own
// finishes it first.
void answerNextModal(
    std::function<void(QWidget *modal)> answer, std::function<bool(QWidget *modal)> ready = {});

// Watches for the wait window while it lives: notes when it first showed and, when asked to,
// stops the wait with a click on its "Batal" or with Escape.
class WaitWindowWatch
{
public:
    enum class Action
    {
        Watch,
        PressBatal,
        PressEscape
    };
    explicit WaitWindowWatch(Action action = Action::Watch);
    // Milliseconds from this watch's start to the wait window's first showing; -1: never shown.
    qint64 shownAfter() const { return m_shownAfter; }
    // The texts the wait window showed, the last time it was seen.
    const QStringList &texts() const { return m_texts; }
    // Whether it was application-modal, over the window that asked and wholly on the screen.
    bool modalOverItsWindow() const { return m_modalOver; }

private:
    QTimer m_watch;
    QElapsedTimer m_clock;
    qint64 m_shownAfter = -1;
    QStringList m_texts;
    bool m_modalOver = false;
};

// The wait window, when it shows.
QWidget *shownWaitWindow();

// Closes every modal window that comes up while it lives, for a test that must show none.
class ModalCloser
{
public:
    ModalCloser();
    bool closedAny() const { return m_closedAny; }

private:
    QTimer m_watch;
    bool m_closedAny = false;
};
