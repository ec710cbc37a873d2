#pragma once

#include "update/ControlFile.h"
#include "update/UpdateStatus.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QLockFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;
class UpdateDownload;

// The update component, without widgets: checks the signed control file on the update server,
// downloads the offered files into a staging folder beside the program, and installs them once
// every file and the signature verify. Nothing runs blocked: check() and download() answer through
// signals. Every step goes to WUPDATE.LOG, and every outcome is also reported through status().
class Updater final : public QObject
{
    Q_OBJECT

public:
    explicit Updater(QObject *parent = nullptr);
    ~Updater() override;

    // "http://" + the update host (the default server address) +
    // ":8080/download/UPDATE_APP/Velmora_Cabang.inf".
    static QUrl controlFileUrl();

    // Where this program may update itself: a portable build whose folder can be written. An
    // installed package is updated through the package manager instead.
    static bool canUpdateItself();

    // Fetches and verifies the control file; checked() follows with UpToDate, Available, Failed
    // or Refused.
    void check();
    // The verified offer of the last check that found a newer version.
    const std::optional<ControlFile> &offer() const { return m_offer; }

    // Downloads the offer's files; progress() while it runs, then downloaded().
    void download();
    void cancel();
    bool isDownloading() const { return m_download != nullptr; }

    // Puts the downloaded files in place (Updated), or leaves the old program as it was (Failed).
    UpdateEvent install();
    // Says which version this session installed into the program folder and that it takes effect
    // when the program is opened again; empty when none is waiting.
    static QString pendingVersionText();

signals:
    void checked(const UpdateEvent &event);
    void progress(qint64 received, qint64 total);
    // Empty when every file arrived and verified.
    void downloaded(const std::optional<UpdateEvent> &failure);
    // Every outcome that ends a step: the status event of the component.
    void status(const UpdateEvent &event);

private:
    void readControlFile(QNetworkReply *reply);
    // The verified control file's offer (kept when newer); throws Refused when it does not verify.
    UpdateEvent readOffer(ControlFile control);
    // Logs the outcome and announces it through status(); returns it as announced.
    UpdateEvent report(const UpdateEvent &raw);
    // Removes the staged files and lets another instance update.
    void dropStaging();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_check;
    std::optional<ControlFile> m_offer;
    std::unique_ptr<QLockFile> m_lock; // from the download to the end of the install
    std::unique_ptr<QTemporaryDir> m_staging;
    UpdateDownload *m_download = nullptr;
    bool m_verified = false; // the staged files are the offer's, every one verified
};
