#pragma once

#include "ServerTest.h"

#include "ui/Messages.h"

#include <QString>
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

// Runs `answer` on the modal window that is about to be shown, as soon as it is up and `ready`
// (if given) says so; after ten seconds it answers anyway, so a test fails instead of hanging.
// The wait never blocks: a window that loads its data in a request of its own finishes it first.
void answerNextModal(
    std::function<void(QWidget *modal)> answer, std::function<bool(QWidget *modal)> ready = {});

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
