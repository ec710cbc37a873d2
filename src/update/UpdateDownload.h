#pragma once

#include "update/ControlFile.h"
#include "update/UpdateStatus.h"

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads the files of an update, one after the other, into a staging folder, without blocking:
// each file streams to disk while its SHA-256 is computed, and a file longer than announced is
// stopped at once. finished() says whether every file arrived with its announced size and hash.
class UpdateDownload final : public QObject
{
    Q_OBJECT

public:
    // `base` is the folder URL of the control file; file names are resolved against it.
    UpdateDownload(QNetworkAccessManager &network, const QUrl &base, QList<UpdateFile> files,
        const QString &stagingFolder, QObject *parent = nullptr);
    ~UpdateDownload() override;

    void start();
    // Stops the download; finished() follows with Cancelled.
    void cancel();

    static QUrl fileUrl(const QUrl &base, const QString &name);

signals:
    void progress(qint64 received, qint64 total);
    // Empty when every file arrived and verified; otherwise what went wrong.
    void finished(const std::optional<UpdateEvent> &failure);
    // One line for WUPDATE.LOG per finished file.
    void step(const QString &line);

private:
    void startFile();
    void receive();
    void finishFile();
    void fail(UpdateStatus status, const QString &message);

    QNetworkAccessManager &m_network;
    QUrl m_base;
    QList<UpdateFile> m_files;
    QString m_staging;
    qsizetype m_index = 0;
    qint64 m_total = 0;
    qint64 m_doneBefore = 0; // bytes of the files already finished
    qint64 m_received = 0; // bytes of the current file
    QPointer<QNetworkReply> m_reply;
    QFile m_out;
    QCryptographicHash m_hash { QCryptographicHash::Sha256 };
    std::optional<UpdateEvent> m_failure;
    bool m_cancelled = false;
};
