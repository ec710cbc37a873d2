/*
 * Runs an update in three wizard pages, all built from WizardStep objects whose hooks are lambdas
 * over this wizard's members. Entering the check page calls Updater::check(), and its checked
 * signal reaches showOffer, which fills the labels and decides whether Next leads to the download
 * page or the wizard ends. Entering the download page calls Updater::download(), progress signals
 * move the bar, and downloaded reaches showDownloaded, which enables the commit button. Pressing
 * it runs Updater::install() synchronously, and its message is shown on the result page. The flags
 * m_checked, m_canDownload and m_downloaded carry state between the signal handlers and the page
 * hooks.
 */
#include "update/TfUpdateWizard.h"

#include "app/Version.h"
#include "net/WaitCursor.h"
#include "ui/Guard.h"
#include "update/Updater.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A page whose steps the wizard supplies, so the three pages need no class each.
class WizardStep final : public QWizardPage
{
public:
    using QWizardPage::QWizardPage;

    // Each hook is optional: an unset one falls back to the QWizardPage default, so isComplete and
    // validatePage return true and nextId follows the page order.
    std::function<void()> enter;
    std::function<bool()> complete;
    std::function<int()> next;
    std::function<bool()> leave;
    std::function<void()> back;

    // QWizard calls this each time the page is reached going forward, so every visit restarts the
    // check or the download; ui::guarded wraps the call.
    void initializePage() override
    {
        if (enter)
            ui::guarded(enter);
    }
    // Called when Back leaves this page; the hook runs before the base class resets the page's
    // fields.
    void cleanupPage() override
    {
        if (back)
            back();
        QWizardPage::cleanupPage();
    }
    // QWizard enables Next or the commit button from this, but it only asks again after
    // completeChanged, which is why changed() exists.
    bool isComplete() const override { return complete ? complete() : true; }
    // A hook returning -1 makes this the last page, so QWizard shows Finish instead of Next.
    int nextId() const override { return next ? next() : QWizardPage::nextId(); }
    bool validatePage() override { return leave ? leave() : true; }
    void changed() { emit completeChanged(); }
};

// Creates a plain-text label with word wrap; objectName gives each label a fixed name.
QLabel *textLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // texts come from the server or the system
    label->setWordWrap(true);
    return label;
}

} // namespace

// The Updater is a child of the wizard, so with WA_DeleteOnClose it goes when the window closes.
TfUpdateWizard::TfUpdateWizard(QWidget *parent)
    : QWizard(parent)
    , m_updater(new Updater(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korvan APP Update"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    resize(560, 420);
    setButtonText(QWizard::BackButton, QStringLiteral("< &Kembali"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Lanjut >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Selesai"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Batal"));
    setPage(CheckPage, buildCheckPage());
    setPage(DownloadPage, buildDownloadPage());
    setPage(ResultPage, buildResultPage());
    connect(m_updater, &Updater::checked, this, &TfUpdateWizard::showOffer);
    // The range is kept at least 1. A total of 500 bytes gives 0, and a range of 0..0 would turn
    // the bar into a busy indicator. A total of 3,000,000,000 bytes gives a range of 0..2,929,687,
    // which fits an int.
    connect(m_updater, &Updater::progress, this, [this](qint64 received, qint64 total) {
        // Kilobytes keep the bar's int range for files above 2 GB.
        m_progress->setRange(0, int(std::max<qint64>(1, total / 1024)));
        m_progress->setValue(int(received / 1024));
    });
    connect(m_updater, &Updater::downloaded, this, &TfUpdateWizard::showDownloaded);
}

QWizardPage *TfUpdateWizard::buildCheckPage()
{
    auto *page = new WizardStep(this);
    page->setObjectName(QStringLiteral("checkPage"));
    page->setTitle(QStringLiteral("Cek Update"));
    page->setSubTitle(QStringLiteral("Memeriksa versi baru di server pembaruan."));
    m_checkStatus = textLabel("checkStatusLabel", page);
    m_checkBusy = new QProgressBar(page);
    m_checkBusy->setObjectName(QStringLiteral("checkProgressBar"));
    // A range of 0..0 makes the bar an indeterminate busy indicator until showOffer hides it.
    m_checkBusy->setRange(0, 0);
    auto *installed = textLabel("installedVersionLabel", page);
    installed->setText(
        kfVersionInfo() + QStringLiteral(" (") + programVersion().toString() + QLatin1Char(')'));
    m_offeredVersion = textLabel("offeredVersionLabel", page);
    m_offeredDate = textLabel("offeredDateLabel", page);
    m_changes = new QPlainTextEdit(page);
    m_changes->setObjectName(QStringLiteral("changesText"));
    m_changes->setReadOnly(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Versi terpasang:"), installed);
    form->addRow(QStringLiteral("Versi di server:"), m_offeredVersion);
    form->addRow(QStringLiteral("Tanggal:"), m_offeredDate);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Perubahan:"), page));
    layout->addWidget(m_changes, 1);
    layout->addWidget(m_checkBusy);
    layout->addWidget(m_checkStatus);

    // The flags are reset before check(), so Next stays disabled until checked arrives, even when
    // the page is visited again.
    page->enter = [this] {
        m_canDownload = false;
        m_checked = false;
        m_checkBusy->show();
        m_checkStatus->setText(QStringLiteral("Memeriksa pembaruan..."));
        m_updater->check();
    };
    page->complete = [this] { return m_checked; };
    // Until showOffer allows a download, -1 ends the wizard here.
    page->next = [this] { return m_canDownload ? int(DownloadPage) : -1; };
    return page;
}

QWizardPage *TfUpdateWizard::buildDownloadPage()
{
    auto *page = new WizardStep(this);
    page->setObjectName(QStringLiteral("downloadPage"));
    page->setTitle(QStringLiteral("Unduh"));
    page->setSubTitle(QStringLiteral("Berkas diunduh ke folder sementara dan diperiksa (ukuran, "
                                     "SHA-256, tanda tangan) sebelum ada yang diganti."));
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("downloadProgressBar"));
    m_progress->setValue(0);
    m_downloadStatus = textLabel("downloadStatusLabel", page);
    m_cancelDownload = new QPushButton(QStringLiteral("&Batalkan Unduhan"), page);
    m_cancelDownload->setObjectName(QStringLiteral("cancelDownloadButton"));
    ui::connectGuarded(
        m_cancelDownload, &QPushButton::clicked, this, [this] { m_updater->cancel(); });

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_progress);
    layout->addWidget(m_downloadStatus);
    layout->addWidget(m_cancelDownload, 0, Qt::AlignLeft);
    layout->addStretch();

    // Installing is the step that cannot be taken back, so its button says so.
    page->setCommitPage(true);
    page->setButtonText(QWizard::CommitButton, QStringLiteral("&Pasang"));
    // Each visit restarts from an empty bar. The 0..1 range is replaced by the first progress
    // signal.
    page->enter = [this] {
        m_downloaded = false;
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_cancelDownload->setEnabled(true);
        m_downloadStatus->setText(QStringLiteral("Mengunduh..."));
        m_updater->download();
    };
    // The Pasang button stays disabled until showDownloaded reports every file verified.
    page->complete = [this] { return m_downloaded; };
    // Going Back stops a running download.
    page->back = [this] { m_updater->cancel(); };
    // Install blocks the event loop, hence the wait cursor. Returning true every time moves on to
    // the result page whatever the outcome, and the page shows the event's message.
    page->leave = [this] {
        WaitCursor wait;
        const UpdateEvent event = m_updater->install();
        m_result->setText(event.message);
        return true;
    };
    return page;
}

QWizardPage *TfUpdateWizard::buildResultPage()
{
    auto *page = new WizardStep(this);
    page->setObjectName(QStringLiteral("resultPage"));
    page->setTitle(QStringLiteral("Selesai"));
    // The page's text is written by the download page's leave hook, not here.
    m_result = textLabel("resultLabel", page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_result);
    layout->addStretch();
    page->setFinalPage(true);
    return page;
}

// Handles Updater::checked, so it runs once per entry of the check page.
void TfUpdateWizard::showOffer(const UpdateEvent &event)
{
    m_checkBusy->hide();
    // A version installed in this session is not running yet: "up to date" would name the old one.
    const QString pending = Updater::pendingVersionText();
    m_checkStatus->setText(
        event.status == UpdateStatus::UpToDate && !pending.isEmpty() ? pending : event.message);
    // When offer() is empty, the version, date and change labels keep whatever they showed before.
    if (const auto &offer = m_updater->offer()) {
        m_offeredVersion->setText(offer->version.toString());
        m_offeredDate->setText(offer->date.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        m_changes->setPlainText(offer->changes.join(QLatin1Char('\n')));
    }
    m_checked = true;
    // Only a verified offer is downloaded: a build without an update key never has one.
    m_canDownload =
        event.status == UpdateStatus::Available && m_updater->offer() && Updater::canUpdateItself();
    // Re-lays the buttons: Next when there is something to download, Finish otherwise.
    page(CheckPage)->setFinalPage(!m_canDownload);
    // Makes QWizard re-read isComplete, which now returns true, so the button becomes usable.
    static_cast<WizardStep *>(page(CheckPage))->changed();
}

// Handles Updater::downloaded. After a failure, m_downloaded stays false, so Pasang stays
// disabled.
void TfUpdateWizard::showDownloaded(const std::optional<UpdateEvent> &failure)
{
    m_cancelDownload->setEnabled(false);
    if (failure) {
        m_downloadStatus->setText(
            failure->message + QStringLiteral(". Tidak ada berkas yang diganti."));
        return;
    }
    // Fills the bar even when no progress signal came and the range is still 0..1.
    m_progress->setValue(m_progress->maximum());
    m_downloadStatus->setText(QStringLiteral("Semua berkas terunduh dan terverifikasi. Tekan "
                                             "\"Pasang\" untuk memasangnya."));
    m_downloaded = true;
    static_cast<WizardStep *>(page(DownloadPage))->changed();
}

// Reached by Cancel and by closing the window, not only the button on the download page.
void TfUpdateWizard::reject()
{
    m_updater->cancel(); // closing never leaves a download running
    QWizard::reject();
}
