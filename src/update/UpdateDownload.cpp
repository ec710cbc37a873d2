/*
 * Fetches the listed files one at a time into a staging folder, driven by QNetworkReply signals.
 * start() calls startFile(), which opens the target file and issues a GET. receive() streams each
 * chunk into the file and the hash, and finishFile() checks status, size and SHA-256 before moving
 * on to the next file. fail() records the first problem in m_failure, tears down the reply and
 * emits finished. The m_failure check at the top of receive and finishFile makes later signals do
 * nothing.
 */
#include "update/UpdateDownload.h"

#include "net/Http.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// m_total is the sum of the announced sizes, the denominator of every progress signal.
UpdateDownload::UpdateDownload(QNetworkAccessManager &network, const QUrl &base,
    QList<UpdateFile> files, const QString &stagingFolder, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_base(base)
    , m_files(std::move(files))
    , m_staging(stagingFolder)
{
    for (const UpdateFile &file : m_files)
        m_total += file.size;
}

// Disconnecting first keeps the abort's finished signal from reaching finishFile on an object
// being destroyed.
UpdateDownload::~UpdateDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

// Each segment is percent-encoded on its own, so "/" still separates folders while other
// characters are escaped: "bin/a b#.dll" becomes "bin/a%20b%23.dll". The result is resolved
// against base.
QUrl UpdateDownload::fileUrl(const QUrl &base, const QString &name)
{
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/')))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return base.resolved(QUrl(parts.join(QLatin1Char('/')), QUrl::StrictMode));
}

void UpdateDownload::start()
{
    m_index = 0;
    m_doneBefore = 0;
    startFile();
}

// With no reply in flight there is nothing to stop. The flag lets finishFile report Cancelled
// instead of the abort's network error.
void UpdateDownload::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort(); // finished() of the reply follows
}

void UpdateDownload::startFile()
{
    // Reached after the last file, or at once for an empty list; nullopt means success.
    if (m_index == m_files.size()) {
        emit finished(std::nullopt);
        return;
    }
    const UpdateFile &file = m_files[m_index];
    const QString path = QDir(m_staging).filePath(file.name);
    m_out.setFileName(path);
    // Names may hold subfolders, so the folder is created first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !m_out.open(QIODevice::WriteOnly)) {
        fail(UpdateStatus::Failed,
            QStringLiteral("Tidak dapat menulis %1 ke folder sementara: %2")
                .arg(QDir::toNativeSeparators(path), m_out.errorString()));
        return;
    }
    // Size and hash are tracked per file, so both restart here.
    m_received = 0;
    m_hash.reset();
    QNetworkRequest request(fileUrl(m_base, file.name));
    request.setTransferTimeout(int(requestTimeout().count()));
    // A redirect arrives as a 3xx status, and finishFile accepts only 200.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::finishFile);
}

void UpdateDownload::receive()
{
    if (m_failure)
        return;
    const UpdateFile &file = m_files[m_index];
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    // The check comes before writing, so excess bytes never reach disk. With an announced size of
    // 1000, chunks of 600 and 500 reach 1100 and are refused after only the first 600 were
    // written.
    if (m_received > file.size) {
        fail(UpdateStatus::Refused,
            QStringLiteral("Ukuran %1 tidak sesuai: lebih dari %2 byte")
                .arg(file.name)
                .arg(file.size));
        return;
    }
    m_hash.addData(data);
    if (m_out.write(data) != data.size()) {
        fail(UpdateStatus::Failed,
            QStringLiteral("Tidak dapat menulis %1 (disk penuh?): %2")
                .arg(file.name, m_out.errorString()));
        return;
    }
    // Reports bytes across all files: files already finished plus this file so far.
    emit progress(m_doneBefore + m_received, m_total);
}

void UpdateDownload::finishFile()
{
    if (m_failure)
        return;
    // The reference stays valid because m_index only changes after this file is verified.
    const UpdateFile &file = m_files[m_index];
    if (m_cancelled) {
        fail(UpdateStatus::Cancelled, QStringLiteral("Unduhan dibatalkan"));
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError || status != 200) {
        // Not cancelled, so a request ended this way ran past its time-out.
        const bool silent = m_reply->error() == QNetworkReply::OperationCanceledError
            || m_reply->error() == QNetworkReply::TimeoutError;
        // A 404 reads "HTTP 404". With no status, a cancel or time-out uses updateServerSilent(),
        // and any other error uses the reply's own text.
        const QString why = status > 0 && status != 200 ? QStringLiteral("HTTP %1").arg(status)
            : silent                                    ? updateServerSilent()
                                                        : m_reply->errorString();
        fail(UpdateStatus::Failed, QStringLiteral("Unduhan %1 gagal: %2").arg(file.name, why));
        return;
    }
    // Reads the last bytes through the same size, hash and write checks.
    receive(); // what is left after the last readyRead
    if (m_failure)
        return;
    m_reply->deleteLater();
    m_reply = nullptr;
    // The comma operator closes the file and then tests its error, so a failure from flush or from
    // close is reported.
    if (!m_out.flush() || (m_out.close(), m_out.error() != QFileDevice::NoError)) {
        fail(UpdateStatus::Failed,
            QStringLiteral("Tidak dapat menulis %1 (disk penuh?): %2")
                .arg(file.name, m_out.errorString()));
        return;
    }
    // A file that is too long was stopped in receive, so only a short one is caught here.
    if (m_received != file.size) {
        fail(UpdateStatus::Refused,
            QStringLiteral("Ukuran %1 tidak sesuai: %2 byte diterima, seharusnya %3")
                .arg(file.name)
                .arg(m_received)
                .arg(file.size));
        return;
    }
    if (m_hash.result() != file.sha256) {
        fail(UpdateStatus::Refused, QStringLiteral("SHA-256 %1 tidak sesuai").arg(file.name));
        return;
    }
    emit step(QStringLiteral("%1: %2 byte, SHA-256 sesuai").arg(file.name).arg(file.size));
    // The next file's progress starts after this one's announced size.
    m_doneBefore += file.size;
    ++m_index;
    startFile();
}

void UpdateDownload::fail(UpdateStatus status, const QString &message)
{
    // m_failure is set first so the guards in receive and finishFile stop any later work.
    m_failure = UpdateEvent { status, message };
    m_out.close();
    if (m_reply) {
        // Disconnecting before the abort keeps its finished signal from re-entering finishFile.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit finished(m_failure);
}
