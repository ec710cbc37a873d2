#include "ui/WaitWindow.h"

#include "net/Wait.h"
#include "ui/Look.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace ui {
namespace {

class WaitDialog final : public QDialog
{
public:
    WaitDialog(PendingRequest &request, QWidget *asking)
        : QDialog(asking, Qt::Dialog | Qt::FramelessWindowHint)
        , m_request(request)
    {
        setObjectName(QStringLiteral("waitDialog"));
        setWindowModality(Qt::ApplicationModal);
        setWindowTitle(QStringLiteral("Menunggu server"));

        auto *what = new QLabel(QStringLiteral("Menunggu jawaban server..."));
        setFontLook(what, 1.1);
        m_seconds = new QLabel;
        m_seconds->setObjectName(QStringLiteral("waitSecondsLabel"));
        m_bytes = new QLabel;
        m_bytes->setObjectName(QStringLiteral("waitBytesLabel"));
        auto *cancel = new QPushButton(QStringLiteral("Batal"));
        cancel->setObjectName(QStringLiteral("cancelWaitButton"));
        cancel->setDefault(true);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);

        QVBoxLayout *layout = framedLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->addWidget(what);
        layout->addWidget(m_seconds);
        layout->addWidget(m_bytes);
        layout->addLayout(buttons);
        setMinimumWidth(320);

        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Escape rejects a dialog too; either way the request ends at once.
        connect(this, &QDialog::rejected, this, [this] { m_request.cancel(); });
        connect(&m_refresh, &QTimer::timeout, this, [this] { refresh(); });
        m_refresh.start(250);
        refresh();
    }

private:
    void refresh()
    {
        const QLocale locale;
        const auto seconds = m_request.waited().count() / 1000;
        m_seconds->setText(QStringLiteral("Sudah menunggu %1 detik").arg(seconds));
        const qint64 bytes = m_request.bytesReceived();
        m_bytes->setText(QStringLiteral("Diterima %1 byte").arg(locale.toString(bytes)));
        m_bytes->setVisible(bytes > 0);
    }

    PendingRequest &m_request;
    QLabel *m_seconds = nullptr;
    QLabel *m_bytes = nullptr;
    QTimer m_refresh;
};

// The window whose request waits: the modal one, the active one or, between two windows where no
// window is active (no window manager), the main window.
QWidget *askingWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow *>(window))
            return window;
    }
    return nullptr;
}

class WaitWindows final : public WaitObserver
{
public:
    void waitStarted(PendingRequest &request) override
    {
        auto *dialog = new WaitDialog(request, askingWindow());
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        m_shown.push_back(dialog);
        // The hourglass of the wait would hide that Batal can be pressed.
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }

    void waitEnded() override
    {
        QGuiApplication::restoreOverrideCursor();
        // Gone at once, outside any of its own events: the wait's loop has returned. The window
        // that asked gets the keyboard back, also where no window manager hands it on.
        if (WaitDialog *dialog = m_shown.back()) {
            QWidget *asking = dialog->parentWidget();
            const bool active = dialog->isActiveWindow();
            delete dialog;
            if (asking && active)
                asking->activateWindow();
        }
        m_shown.pop_back();
    }

private:
    // Owned by the window that asked, too; a window that went first took its wait window along.
    std::vector<QPointer<WaitDialog>> m_shown;
};

} // namespace

void installWaitWindow()
{
    static WaitWindows windows;
    setWaitObserver(&windows);
}

} // namespace ui
