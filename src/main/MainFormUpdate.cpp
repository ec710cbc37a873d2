// The automatic update check: once per session, at the first successful connection check. It only
// checks; what it finds shows in the status panel, and installing is the wizard's, so nothing
// changes under the user's feet while they work.
#include "main/TfMainForm.h"

#include "update/Updater.h"

#include <QPushButton>

void TfMainForm::startUpdateCheck()
{
    if (!m_updater) {
        m_updater = new Updater(this);
        connect(m_updater, &Updater::status, this, &TfMainForm::showUpdateEvent);
    }
    m_updater->check();
}

void TfMainForm::showUpdateEvent(const UpdateEvent &event)
{
    // A failure (the update server down, say) lets the next successful check try again.
    if (event.status == UpdateStatus::Failed)
        Cek_Update = false;
    switch (event.status) {
    case UpdateStatus::Available:
    case UpdateStatus::Refused:
    case UpdateStatus::Updated:
        updateNoticeButton->setText(event.message);
        updateNoticeButton->setToolTip(QStringLiteral("Utility → Cek Update"));
        updateNoticeButton->show();
        break;
    case UpdateStatus::UpToDate:
        updateNoticeButton->hide();
        break;
    case UpdateStatus::Failed:
    case UpdateStatus::Cancelled:
        break; // what was found before still holds
    }
}
