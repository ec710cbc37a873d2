#pragma once

#include "reports/engine/PageExports.h"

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
// between two pages (or two thousand rows). The window that started it stays responsive. The
// work must only read what it shares with the user-interface thread.
class BackgroundJob final : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<bool(const report::KeepGoing &keepGoing)>;
    // Called on the user-interface thread when the work has ended: whether it ran to its end,
    // and what it threw, if anything.
    using Done = std::function<void(bool completed, std::exception_ptr failure)>;

    BackgroundJob(const QString &label, Work work, Done done, QWidget *parent);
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
