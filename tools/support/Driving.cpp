/*
 * Drives the real windows by turning Qt's event loop by hand: waitFor spins it until a condition
 * holds or time runs out, ModalAnswer polls inside a modal window's own loop to fill that window,
 * and logIn arms such an answer before clicking the login button.
 */
#include "Driving.h"

#include "main/TfMainForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace driving {

bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QTimer tick; // wakes the wait below, so that the deadline is seen without a busy loop
    tick.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

ModalAnswer::ModalAnswer(
    std::function<void(QWidget *modal)> answer, std::function<bool(QWidget *modal)> ready)
    : m_answer(std::move(answer))
    , m_ready(std::move(ready))
    , m_opener(QApplication::activeModalWidget())
    , m_deadline(std::chrono::seconds(10))
{
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    m_poll.start(5);
}

void ModalAnswer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_opener)
        return;
    if (m_ready && !m_ready(modal)) {
        // The ten seconds count from construction, not from when the modal window appeared.
        if (!m_deadline.hasExpired())
            return;
        m_timedOut = true;
    }
    m_poll.stop();
    m_answered = true;
    m_answer(modal);
}

bool logIn(TfMainForm &form, const QString &user, const QString &pass)
{
    const ModalAnswer login([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("EdUser"))->setText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("EdPass"))->setText(pass);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // The answer is armed first: the click opens the modal dialog, and the answer's timer fills
    // and confirms it from within the dialog's own loop.
    form.cmdLogin->click();
    return login.answered() && waitFor([&] { return form.pnMenu->isVisible(); });
}

} // namespace driving
