/*
 * Runs the work on a jthread while a 50 ms timer on the user-interface thread copies its progress,
 * shared through atomics, into a dialog. Once the thread sets m_finished, poll joins it, deletes
 * the dialog and hands the outcome to done. Cancel and the destructor only request a stop, which
 * the work sees as a false answer from keepGoing.
 */
#include "ui/BackgroundJob.h"

#include "ui/Guard.h"

#include <QProgressDialog>

namespace {
constexpr int PollMs = 50;
}

BackgroundJob::BackgroundJob(const QString &label, Work work, Done done, QWidget *parent,
    Qt::WindowModality modality)
    : QObject(parent)
    , m_done(std::move(done))
{
    // A range of 0 to 0 shows a busy indicator until the first report sets a maximum.
    m_progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    m_progress->setObjectName(QStringLiteral("jobProgress"));
    m_progress->setWindowTitle(QStringLiteral("Korvan"));
    m_progress->setWindowModality(modality);
    m_progress->setMinimumDuration(0);
    // Without these, the dialog would hide or reset on reaching its maximum; it stays until poll
    // deletes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    ui::connectGuarded(m_progress.data(), &QProgressDialog::canceled, this, [this] { cancel(); });

    m_thread = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        const KeepGoing keepGoing = [&](int done, int total) {
            m_doneCount = done;
            m_total = total;
            return !stop.stop_requested();
        };
        try {
            m_completed = work(keepGoing);
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_finished = true;
    });
    ui::connectGuarded(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    m_poll.start(PollMs);
    m_progress->setValue(0);
}

BackgroundJob::~BackgroundJob()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
    delete m_progress;
}

QProgressDialog *BackgroundJob::progressDialog() const
{
    return m_progress;
}

void BackgroundJob::cancel()
{
    m_thread.request_stop();
}

void BackgroundJob::poll()
{
    // Once a stop is requested, the dialog stays as it was rather than advancing.
    if (m_progress && !m_thread.get_stop_token().stop_requested()) {
        m_progress->setMaximum(m_total);
        m_progress->setValue(m_doneCount);
    }
    if (!m_finished)
        return;
    m_poll.stop();
    m_thread.join();
    delete m_progress;
    // The owner may delete this job from `done`: nothing of it is used afterwards.
    Done done = std::move(m_done);
    done(m_completed, m_failure);
}
