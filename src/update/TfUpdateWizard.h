#pragma once

#include "update/UpdateStatus.h"

#include <QWizard>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Updater;

// "Korvan APP Update": checks the update server, shows the installed and the offered version with
// what changes, downloads with a progress bar that can be cancelled, installs, and says how it
// ended. An installed package only learns that a newer version exists. Destroyed on close.
class TfUpdateWizard final : public QWizard
{
    Q_OBJECT

public:
    enum PageId
    {
        CheckPage,
        DownloadPage,
        ResultPage,
    };

    explicit TfUpdateWizard(QWidget *parent = nullptr);

    Updater &updater() { return *m_updater; }

    void reject() override;

private:
    QWizardPage *buildCheckPage();
    QWizardPage *buildDownloadPage();
    QWizardPage *buildResultPage();
    void showOffer(const UpdateEvent &event);
    void showDownloaded(const std::optional<UpdateEvent> &failure);

    Updater *m_updater;
    QLabel *m_checkStatus = nullptr;
    QLabel *m_offeredVersion = nullptr;
    QLabel *m_offeredDate = nullptr;
    QPlainTextEdit *m_changes = nullptr;
    QProgressBar *m_checkBusy = nullptr;
    QLabel *m_downloadStatus = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelDownload = nullptr;
    QLabel *m_result = nullptr;
    bool m_checked = false;
    bool m_canDownload = false;
    bool m_downloaded = false;
};
