/*
 * Carries an update through its stages. check() fetches the control file, its finished signal
 * leads to readControlFile, and readOffer verifies the signature and keeps a newer offer in
 * m_offer. download() needs that offer: it takes the folder's update lock, creates a staging
 * folder beside the program and runs an UpdateDownload, whose success sets m_verified. install()
 * needs offer, verification and staging; it installs into a fresh backup folder and records the
 * version for the session. The lock and the staging folder live from download() until
 * dropStaging().
 */
#include "update/Updater.h"

#include "app/ProgramFolder.h"
#include "app/Version.h"
#include "net/Http.h"
#include "update/ShownText.h"
#include "update/UpdateDownload.h"
#include "update/UpdateInstall.h"
#include "update/UpdateJournal.h"
#include "update/UpdateLog.h"
#include "update/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Counted on unpacked bytes, because check() asks the server for an identity encoding.
constexpr qint64 LargestControlFile = 1 << 20;
// Set on a check stopped because its control file grew past LargestControlFile.
constexpr auto TooLarge = "korvanTooLarge";
// A property on the reply: a user's abort and a time-out both end in OperationCanceledError, and
// this is how readControlFile tells them apart.
constexpr auto CancelledByUser = "korvanCancelledByUser";

// Three short lines, so that the status panel shows them whole.
const QString NotEnabled = QStringLiteral("Versi baru tersedia di server.\n"
                                          "Pembaruan otomatis belum diaktifkan\n"
                                          "pada program ini.");

QString versionText(const QVersionNumber &version)
{
    return version.toString();
}

UpdateEvent upToDate()
{
    return { UpdateStatus::UpToDate,
        QStringLiteral("Program sudah versi terbaru (%1)").arg(kfVersionInfo()) };
}

// A version installed in this session counts from the next start; until then it is not offered
// again for the folder it went into.
struct Installed
{
    QString folder;
    QVersionNumber version;
};
Installed &installedThisSession()
{
    static Installed installed;
    return installed;
}

// For example, a session running 2.1 that installed 2.3 into this folder gives 2.3, so a later
// check does not offer 2.3 again. In any other folder, the running version counts.
QVersionNumber versionInPlace()
{
    const Installed &installed = installedThisSession();
    return installed.folder == programFolder() ? std::max(programVersion(), installed.version)
                                               : programVersion();
}

// Staging and backups sit in the program folder, so every install step is a rename on one volume.
std::unique_ptr<QTemporaryDir> folderBesideProgram(const char *prefix)
{
    // The XXXXXX is replaced to give a fresh name. The folder is removed when the returned object
    // is destroyed, unless setAutoRemove(false) is called.
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(programFolder()).filePath(QString::fromLatin1(prefix) + QStringLiteral("XXXXXX")));
    if (!folder->isValid())
        throw UpdateError(UpdateStatus::Failed,
            QStringLiteral("Folder program tidak dapat ditulis: %1 (%2)")
                .arg(QDir::toNativeSeparators(programFolder()), folder->errorString()));
    return folder;
}

} // namespace

Updater::Updater(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

Updater::~Updater()
{
    // Gone mid-check (the program is closing): nobody is left to hear how the check ended.
    if (m_check) {
        // Disconnected first: abort() emits finished, and the lambda connected in check() would
        // otherwise call readControlFile on an Updater that is being destroyed.
        m_check->disconnect(this);
        m_check->abort();
    }
}

QUrl Updater::controlFileUrl()
{
    return QUrl(QStringLiteral("http://") + defaultServerAddress()
        + QStringLiteral(":8080/download/UPDATE_APP/") + QString::fromLatin1(ControlFileName));
}

bool Updater::canUpdateItself()
{
    // The probe file is created inside the program folder and removed again when `probe` goes out
    // of scope.
    if (isInstalledPackage())
        return false;
    // Asking the folder's permission bits is not enough (ACLs, a root user): try a file.
    QTemporaryFile probe(QDir(programFolder()).filePath(QStringLiteral(".wupdate-probe-XXXXXX")));
    return probe.open();
}

UpdateEvent Updater::report(const UpdateEvent &raw)
{
    // A message may carry a system's or a server's text: shown and logged without controls.
    const UpdateEvent event { raw.status, withoutControlCharacters(raw.message, true) };
    // The numeric status goes into the log, matching the explicit values of UpdateStatus.
    logUpdateStep(QStringLiteral("[status %1] %2").arg(int(event.status)).arg(event.message));
    emit status(event);
    return event;
}

void Updater::check()
{
    // Only one check at a time; a second call during a running check does nothing.
    if (m_check)
        return;
    // Cleared first, so a check that fails or finds nothing leaves no earlier offer behind that
    // download() could use.
    m_offer.reset();
    const QUrl url = controlFileUrl();
    logUpdateStep(QStringLiteral("Memeriksa pembaruan: %1, versi terpasang %2")
                      .arg(url.toString(), versionText(programVersion())));
    QNetworkRequest request(url);
    // When this time-out expires, the reply ends with OperationCanceledError or TimeoutError,
    // which readControlFile reports as updateServerSilent().
    request.setTransferTimeout(int(requestTimeout().count()));
    // Redirects are not followed: a 3xx reply ends with a status other than 200 and is reported as
    // a server that cannot be reached.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Unpacked, so that the bytes counted against LargestControlFile are the file's own: a packed
    // body can grow a thousandfold in one step, past any check made as it is read.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    m_check = m_network->get(request);
    // The reply itself is the context object, so this connection dies with the reply. The property
    // is set before abort() so readControlFile reports "too large" rather than a time-out.
    connect(m_check, &QNetworkReply::downloadProgress, m_check, [reply = m_check](qint64 received) {
        if (received > LargestControlFile) {
            reply->setProperty(TooLarge, true);
            reply->abort();
        }
    });
    connect(m_check, &QNetworkReply::finished, this, [this, reply = m_check.data()] {
        // m_check is cleared before the report, so a slot answering checked() may start a new
        // check. deleteLater keeps the reply readable for readControlFile.
        m_check = nullptr;
        reply->deleteLater();
        readControlFile(reply);
    });
}

QString updateServerSilent()
{
    // For example, a 30000 ms time-out reads as 30 seconds.
    return QStringLiteral("Server pembaruan tidak menjawab dalam %1 detik")
        .arg(requestTimeout().count() / 1000.0);
}

void Updater::readControlFile(QNetworkReply *reply)
{
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    UpdateEvent event { UpdateStatus::Failed, {} };
    // The order of these branches matters: a cancel, an oversized file and a time-out all end in
    // OperationCanceledError, so the two properties are tested before the error code.
    if (reply->property(CancelledByUser).toBool()) {
        event = { UpdateStatus::Cancelled, QStringLiteral("Pemeriksaan pembaruan dibatalkan") };
    } else if (reply->property(TooLarge).toBool()) {
        event.message = QStringLiteral("Berkas kontrol pembaruan terlalu besar (lebih dari %1 MB)")
                            .arg(LargestControlFile >> 20);
    } else if (error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError) {
        event.message = updateServerSilent();
    } else if (httpStatus == 404) {
        event.message = QStringLiteral("Berkas kontrol pembaruan tidak ada di server");
    } else if (const auto cut = bodyCutShort(*reply); httpStatus == 200 && cut) {
        event.message = cut->message();
    } else if (error != QNetworkReply::NoError || httpStatus != 200) {
        event.message = QStringLiteral("Server pembaruan tidak dapat dihubungi: %1")
                            .arg(httpStatus > 0 ? QStringLiteral("HTTP %1").arg(httpStatus)
                                                : reply->errorString());
    } else {
        try {
            ControlFile control = parseControlFile(reply->readAll());
            // Without a key, the only possible outcomes are Available with NotEnabled or UpToDate;
            // no offer is kept.
            if (hasUpdatePublicKey())
                event = readOffer(std::move(control));
            else if (control.version > versionInPlace())
                // Nothing can verify it, so nothing of it is shown or kept: only that it is newer.
                event = { UpdateStatus::Available, NotEnabled };
            else
                event = upToDate();
        } catch (const UpdateError &error) {
            event = { error.status, error.message() };
        }
    }
    emit checked(report(event));
}

UpdateEvent Updater::readOffer(ControlFile control)
{
    // Both a foreign application name and a bad signature give Refused, and m_offer stays empty.
    if (control.application != QLatin1String(UpdateApplication) || !verifyControlFile(control))
        throw UpdateError(UpdateStatus::Refused,
            QStringLiteral("Pembaruan ditolak: tanda tangan tidak sah.\n"
                           "Tidak ada berkas yang diganti."));
    logUpdateStep(QStringLiteral("Tanda tangan sah; versi di server %1 (%2)")
                      .arg(versionText(control.version),
                          control.date.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
    // Equal or older than versionInPlace() counts as up to date, so a version already installed
    // this session is not offered again.
    if (control.version <= versionInPlace())
        return upToDate();
    QString message = QStringLiteral("Versi baru %1 tersedia.").arg(versionText(control.version));
    // The offer is kept even when this program cannot update itself; download() then reports
    // Failed with its own message.
    if (!canUpdateItself())
        message += isInstalledPackage() ? QStringLiteral("\nPerbarui lewat paket.")
                                        : QStringLiteral("\nFolder program tidak dapat ditulis.");
    m_offer = std::move(control);
    return { UpdateStatus::Available, message };
}

void Updater::download()
{
    // Needs an offer from the last check, and allows only one download at a time.
    if (!m_offer || m_download)
        return;
    // Reset before a new download, so install() refuses until this download has verified.
    m_verified = false;
    try {
        if (!canUpdateItself())
            throw UpdateError(UpdateStatus::Failed,
                QStringLiteral("Program ini tidak dapat memperbarui dirinya sendiri"));
        // Held until dropStaging(), which means across the whole install; a second instance in the
        // same folder fails here.
        m_lock = tryUpdateLock(programFolder());
        if (!m_lock)
            throw UpdateError(UpdateStatus::Failed,
                QStringLiteral("Program lain dari folder ini sedang memperbarui"));
        m_staging = folderBesideProgram(".wupdate-");
    } catch (const UpdateError &error) {
        // Releases the lock so another instance can update after this one failed to get going.
        m_lock.reset();
        emit downloaded(report({ error.status, error.message() }));
        return;
    }
    logUpdateStep(
        QStringLiteral("Mengunduh %1 berkas versi %2 ke %3")
            .arg(m_offer->files.size())
            .arg(versionText(m_offer->version), QDir::toNativeSeparators(m_staging->path())));
    // Resolving "." against the control file's URL gives its folder, for example
    // ".../download/UPDATE_APP/", as the base of the file downloads.
    m_download =
        new UpdateDownload(*m_network, controlFileUrl().resolved(QUrl(QStringLiteral("."))),
            m_offer->files, m_staging->path(), this);
    connect(m_download, &UpdateDownload::progress, this, &Updater::progress);
    connect(
        m_download, &UpdateDownload::step, this, [](const QString &line) { logUpdateStep(line); });
    connect(m_download, &UpdateDownload::finished, this,
        [this](const std::optional<UpdateEvent> &failure) {
            // deleteLater, because this lambda runs inside the download's own signal.
            m_download->deleteLater();
            m_download = nullptr;
            if (failure) {
                // A failed download removes the staged files and releases the lock.
                dropStaging();
                emit downloaded(report(*failure));
                return;
            }
            m_verified = true;
            logUpdateStep(QStringLiteral("Semua berkas terunduh; ukuran dan SHA-256 sesuai"));
            emit downloaded(std::nullopt);
        });
    m_download->start();
}

void Updater::cancel()
{
    // A running download is cancelled first; otherwise a running check is. With neither, nothing
    // happens.
    if (m_download)
        m_download->cancel();
    else if (m_check) {
        // Told apart from the time-out, which ends the request the same way.
        m_check->setProperty(CancelledByUser, true);
        m_check->abort();
    }
}

void Updater::dropStaging()
{
    m_staging.reset();
    m_verified = false;
    m_lock.reset();
}

UpdateEvent Updater::install()
{
    // Install only what a completed download of the current offer verified.
    if (!m_offer || !m_verified || !m_staging)
        return report(
            { UpdateStatus::Failed, QStringLiteral("Belum ada pembaruan yang terunduh") });
    std::unique_ptr<QTemporaryDir> backup;
    try {
        // The backup folder is created beside the program, so moving the old files into it is a
        // rename on the same volume.
        backup = folderBesideProgram(".wupdate-backup-");
        logUpdateStep(QStringLiteral("Memasang versi %1").arg(versionText(m_offer->version)));
        installStagedFiles(m_staging->path(), programFolder(), m_offer->files, backup->path(),
            m_offer->version, [](const QString &line) { logUpdateStep(line); });
    } catch (const UpdateError &error) {
        // The journal of a roll-back that could not put every file back names the backup
        // folder: it stays, with the only copies of those files, for the next start.
        if (backup && QFile::exists(journalPath(programFolder())))
            backup->setAutoRemove(false);
        dropStaging();
        return report({ error.status, error.message() });
    }
    // On success, the staged files and the lock are released here, and the backup folder goes when
    // `backup` goes out of scope.
    dropStaging();
    // From now on versionInPlace() and pendingVersionText() count this version for this folder.
    installedThisSession() = { programFolder(), m_offer->version };
    return report({ UpdateStatus::Updated, pendingVersionText() });
}

QString Updater::pendingVersionText()
{
    const QVersionNumber version = versionInPlace();
    // Empty when nothing newer than the running version was installed into the current folder.
    if (version <= programVersion())
        return {};
    return QStringLiteral("Versi %1 terpasang.\nBerlaku setelah program dibuka lagi.")
        .arg(versionText(version));
}
