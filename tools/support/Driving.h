#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class TfMainForm;

// Driving the real windows from the development tools, as a user would: the tools link no test
// framework, so these stand in for the tests' helpers.
namespace driving {

// Runs the event loop until `done` says so or `limit` has passed; what `done` says then.
bool waitFor(
    const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Answers the next modal window: a modal window runs its own event loop, where this polls until
// one is up, other than the one that was modal when it was made, and `ready` (if given) says it
// has loaded; then it runs `answer` on it. After ten seconds it answers anyway, so nothing hangs,
// and says so. Destroyed unanswered, it stops polling.
class ModalAnswer final
{
public:
    explicit ModalAnswer(
        std::function<void(QWidget *modal)> answer, std::function<bool(QWidget *modal)> ready = {});

    bool answered() const { return m_answered; }
    // Answered without `ready` ever saying so.
    bool timedOut() const { return m_timedOut; }

private:
    void poll();

    std::function<void(QWidget *)> m_answer;
    std::function<bool(QWidget *)> m_ready;
    // A window that opens another one is still the modal window while it loads what it shows.
    QPointer<QWidget> m_opener;
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    bool m_answered = false;
    bool m_timedOut = false;
};

// Logs in through the login dialog; true once the transaction panel shows.
bool logIn(TfMainForm &form, const QString &user = QStringLiteral("demo"),
    const QString &pass = QStringLiteral("demo"));

} // namespace driving
