#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class QProgressDialog;
class QWidget;

// A long export or print on a thread of its own, behind a progress dialog whose Cancel stops it
// between two pages (or a thousand rows). The work must only read what it shares with the
// user-interface thread: the preview's report never changes, so the preview stays responsive;
// a grid's rows can, so a grid's export holds its window behind a window-modal progress.
class BackgroundJob final : public QObject
{
    Q_OBJECT

public:
    // Told how far the work has come (done of total); answering false stops it.
    using KeepGoing = std::function<bool(int done, int total)>;
    using Work = std::function<bool(const KeepGoing &keepGoing)>;
    // Called on the user-interface thread when the work has ended: whether it ran to its end,
    // and what it threw, if anything.
    using Done = std::function<void(bool completed, std::exception_ptr failure)>;

    BackgroundJob(const QString &label, Work work, Done done, QWidget *parent,
        Qt::WindowModality modality = Qt::NonModal);
    // Stops the work and waits for it; `done` is not called then.
    ~BackgroundJob() override;

    void cancel();
    QProgressDialog *progressDialog() const;

private:
    void poll();

    Done m_done;
    QPointer<QProgressDialog> m_progress;
    QTimer m_poll;
    std::atomic<int> m_doneCount { 0 };
    std::atomic<int> m_total { 0 };
    std::atomic<bool> m_finished { false };
    bool m_completed = false;
    std::exception_ptr m_failure;
    std::jthread m_thread; // last: it stops and joins before the state above goes
};
