// The update component against the fake server: every way a check, a download or an install can
// end, each with its status, its log line, and the old program intact.
#include "ServerTest.h"
#include "SignedUpdate.h"

#include "app/ProgramFolder.h"
#include "app/Version.h"
#include "net/Http.h"
#include "update/UpdateDownload.h"
#include "update/UpdateSignature.h"
#include "update/Updater.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <httplib.h>

namespace {

// Returns "<missing>" for a file that cannot be opened, so absence is told apart from empty
// content.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes parent folders first; a failed open ends only this helper, with a fatal failure.
void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// One major version above the running program, so any check against it finds a newer version.
const QVersionNumber Newer({ programVersion().majorVersion() + 1, 0, 0, 0 });

// One way an update ends: what the server does, the status it ends in, and what the message says.
struct Case
{
    const char *why;
    std::function<void()> arrange;
    UpdateStatus status;
    const char *says;
};

class UpdaterTest : public ServerTest
{
protected:
    // The program folder starts with an old README. The signed update replaces it, adds a
    // 300000-byte data file in a new Data folder, and carries one change text.
    void SetUp() override
    {
        ServerTest::SetUp();
        write(programFile("README.txt"), "old readme");
        update.addFile("README.txt", "new readme");
        update.addFile("Data/dummy.dat", QByteArray(300000, 'x'));
        update.addChange("README baru");
    }

    // Waits up to 10 seconds for checked. If it never comes, a Failed event is returned so the
    // assertions fail readably instead of reading from an empty spy.
    UpdateEvent check()
    {
        QSignalSpy checked(&updater, &Updater::checked);
        updater.check();
        EXPECT_TRUE(checked.wait(10000));
        return checked.isEmpty() ? UpdateEvent { UpdateStatus::Failed, "no answer" }
                                 : checked.first().first().value<UpdateEvent>();
    }

    // downloaded carries std::nullopt on success and an event on failure. The outer optional
    // records whether the signal came at all. Disconnecting keeps the lambda, which captures
    // locals, from running after this returns.
    std::optional<UpdateEvent> download()
    {
        std::optional<std::optional<UpdateEvent>> result;
        auto connection = QObject::connect(&updater, &Updater::downloaded,
            [&](const std::optional<UpdateEvent> &failure) { result = failure; });
        updater.download();
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        QObject::disconnect(connection);
        return result.value_or(UpdateEvent { UpdateStatus::Failed, "no answer" });
    }

    void expectOldProgramIntact()
    {
        EXPECT_EQ(read(programFile("README.txt")), "old readme");
        EXPECT_FALSE(QFile::exists(programFile("Data/dummy.dat")));
        EXPECT_TRUE(
            QDir(folder()).entryList({ ".wupdate-*" }, QDir::AllEntries | QDir::Hidden).isEmpty())
            << "no staging folder is left behind";
    }

    // The log lives in the data folder, not beside the program.
    QString logText() const { return QString::fromUtf8(read(dataFile("WUPDATE.LOG"))); }

    SignedUpdate update { Newer };
    Updater updater;
};

} // namespace

TEST_F(UpdaterTest, ChecksEndInTheirStatusAndALogLine)
{
    // Replies to the control file's target with the given body and status 200.
    const auto serve = [&](const std::string &body) {
        server().reply(SignedUpdate::controlTarget(), body, 200, "text/plain");
    };
    // Re-signs the update as the given version before serving it.
    const auto signedAs = [&](const QVersionNumber &version) {
        update.setVersion(version);
        serve(update.controlText().toStdString());
    };
    const Case cases[] = {
        { "missing", [&] {}, UpdateStatus::Failed, "tidak ada di server" },
        { "not parseable", [&] { serve("<html>hello</html>"); }, UpdateStatus::Failed,
            "tidak dapat dibaca" },
        { "equal version", [&] { signedAs(programVersion()); }, UpdateStatus::UpToDate, "terbaru" },
        { "older version",
            [&] {
                signedAs(QVersionNumber({ 0, 9 }));
            },
            UpdateStatus::UpToDate, "terbaru" },
        { "bad signature",
            [&] {
                // The version line is changed after signing, so the signature no longer matches
                // the text.
                serve(update.controlText()
                          .replace("Version=" + Newer.toString().toUtf8(), "Version=99.0.0.0")
                          .toStdString());
            },
            UpdateStatus::Refused, "tidak sah" },
        { "server down", [&] { qputenv("KORVAN_DEFAULT_SERVER", "127.255.255.1"); },
            UpdateStatus::Failed, "tidak dapat dihubungi" },
        { "newer", [&] { update.serveOn(server()); }, UpdateStatus::Available, "tersedia" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server().reset();
        // Restores Newer, since signedAs changes the version for the cases before it.
        update.setVersion(Newer);
        c.arrange();
        const UpdateEvent event = check();
        qputenv("KORVAN_DEFAULT_SERVER", server().host().toUtf8());
        EXPECT_EQ(event.status, c.status) << event.message.toStdString();
        EXPECT_TRUE(event.message.contains(QString::fromLatin1(c.says)))
            << event.message.toStdString();
        // An offer is kept only after a check that found an available update.
        EXPECT_EQ(updater.offer().has_value(), c.status == UpdateStatus::Available);
        // Each check logs its status as a number and its message with line breaks turned into
        // spaces, so one event is always one log line.
        EXPECT_TRUE(logText().contains(QStringLiteral("[status %1] %2")
                                           .arg(int(c.status))
                                           .arg(QString(event.message).replace('\n', ' '))));
        expectOldProgramIntact();
    }
}

TEST_F(UpdaterTest, NothingUnverifiedIsLoggedOrShownAndNoLogLineIsForged)
{
    const QByteArray planted = "Teks penyerang";
    // Starts with a carriage return followed by a fake timestamped success line. Written raw into
    // the log, it would look like a separate entry to a reader that breaks lines at a carriage
    // return.
    const QByteArray forged = "\r01/01/2026 08:00:00 [status 1] Versi 9.0.0.0 terpasang.";
    const QByteArray version = "Version=" + Newer.toString().toUtf8();
    const struct
    {
        const char *why;
        QByteArray from, to;
        UpdateStatus status;
    } cases[] = {
        { "a signature that does not verify", "Change=README baru", "Change=" + planted,
            UpdateStatus::Refused },
        { "a carriage return in a change text", "Change=README baru", "Change=" + planted + forged,
            UpdateStatus::Failed },
        { "a carriage return in a version", version, version + planted + forged,
            UpdateStatus::Failed },
        { "a carriage return in a name", "README.txt", "README.txt" + planted + forged,
            UpdateStatus::Failed },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server().reset();
        QFile::remove(dataFile("WUPDATE.LOG"));
        server().reply(SignedUpdate::controlTarget(),
            update.controlText().replace(c.from, c.to).toStdString(), 200, "text/plain");
        const UpdateEvent event = check();
        EXPECT_EQ(event.status, c.status) << event.message.toStdString();
        EXPECT_FALSE(event.message.contains(planted)) << event.message.toStdString();
        EXPECT_FALSE(updater.offer());
        const QString log = logText();
        EXPECT_FALSE(log.contains(planted)) << log.toStdString();
        EXPECT_FALSE(log.contains("[status 1]")) << "a forged line: " << log.toStdString();
        // Every non-empty log line must start with a timestamp and contain no carriage return.
        for (const QString &line : log.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d [^\r]*$)")
                            .match(line)
                            .hasMatch())
                << line.toStdString();
    }
}

TEST_F(UpdaterTest, ABuildWithoutAKeyReportsANewerVersionButNeverDownloadsOrInstalls)
{
    update.serveOn(server());
    // An empty key stands for a build with no key configured.
    setUpdatePublicKey(QByteArray()); // as a build configured without KORVAN_UPDATE_PUBLIC_KEY
    const UpdateEvent event = check();
    EXPECT_EQ(event.status, UpdateStatus::Available);
    EXPECT_TRUE(event.message.contains("Pembaruan otomatis belum diaktifkan\npada program ini"));
    EXPECT_FALSE(updater.offer()) << "an offer nobody could verify is not kept";
    updater.download();
    // With no kept offer, download() starts nothing and install() fails.
    EXPECT_FALSE(updater.isDownloading());
    EXPECT_EQ(updater.install().status, UpdateStatus::Failed);
    expectOldProgramIntact();
    // Only the control file may have been requested; no update file was fetched.
    for (const auto &request : server().requests())
        EXPECT_EQ(request.target, SignedUpdate::controlTarget());
}

TEST_F(UpdaterTest, AVerifiedUpdateIsDownloadedWithProgressAndInstalled)
{
    update.serveOn(server());
    ASSERT_EQ(check().status, UpdateStatus::Available);
    QSignalSpy progress(&updater, &Updater::progress);
    EXPECT_EQ(download(), std::nullopt);
    ASSERT_FALSE(progress.isEmpty());
    // Received and total bytes are each 300010: the 10 bytes of "new readme" plus the 300000-byte
    // data file.
    EXPECT_EQ(progress.last().at(0).toLongLong(), 300000 + 10);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 300000 + 10);
    // Downloading only stages files; the program folder changes at install().
    EXPECT_EQ(read(programFile("README.txt")), "old readme") << "nothing changes before install";

    const UpdateEvent installed = updater.install();
    EXPECT_EQ(installed.status, UpdateStatus::Updated) << installed.message.toStdString();
    EXPECT_EQ(read(programFile("README.txt")), "new readme");
    EXPECT_EQ(read(programFile("Data/dummy.dat")), QByteArray(300000, 'x'));
    EXPECT_TRUE(
        QDir(folder()).entryList({ ".wupdate-*" }, QDir::AllEntries | QDir::Hidden).isEmpty());
    const QString log = logText();
    for (const char *step : { "Memeriksa pembaruan", "Tanda tangan sah", "README.txt: 10 byte",
             "Dipasang: Data/dummy.dat", "[status 1]" })
        EXPECT_TRUE(log.contains(QString::fromLatin1(step))) << step << "\n" << log.toStdString();

    // The version installed in this session counts as current, so the same update is not offered
    // again.
    EXPECT_EQ(check().status, UpdateStatus::UpToDate)
        << "installed in this session: not offered again";
}

TEST_F(UpdaterTest, FilesThatDoNotMatchTheControlFileAreRefusedAndNothingIsReplaced)
{
    // Every case alters only README.txt's reply. The control file still verifies, so each check
    // ends Available and the failure shows up in the download.
    const std::string readme = SignedUpdate::fileTarget("README.txt");
    const Case cases[] = {
        { "wrong hash", [&] { server().reply(readme, "NEW readme", 200, "text/plain"); },
            UpdateStatus::Refused, "SHA-256 README.txt" },
        { "too long", [&] { server().reply(readme, "new readme and more", 200, "text/plain"); },
            UpdateStatus::Refused, "Ukuran README.txt" },
        { "too short", [&] { server().reply(readme, "new", 200, "text/plain"); },
            UpdateStatus::Refused, "Ukuran README.txt" },
        { "missing", [&] { server().reply(readme, "gone", 404, "text/plain"); },
            UpdateStatus::Failed, "HTTP 404" },
        { "truncated",
            [&] {
                // The reply declares 10 bytes, sends 5, and returns false from the provider, which
                // drops the connection part-way.
                server().replyWith(readme, [](const httplib::Request &, httplib::Response &res) {
                    res.set_content_provider(
                        10, "text/plain", [](size_t, size_t, httplib::DataSink &sink) {
                            sink.write("new r", 5);
                            return false; // the connection drops half-way
                        });
                });
            },
            UpdateStatus::Failed, "gagal" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server().reset();
        update.serveOn(server());
        c.arrange();
        ASSERT_EQ(check().status, UpdateStatus::Available);
        const std::optional<UpdateEvent> failure = download();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->status, c.status) << failure->message.toStdString();
        EXPECT_TRUE(failure->message.contains(QString::fromLatin1(c.says)))
            << failure->message.toStdString();
        // After a failed download nothing verified is staged, so install() fails.
        EXPECT_EQ(updater.install().status, UpdateStatus::Failed) << "nothing verified to install";
        expectOldProgramIntact();
        EXPECT_TRUE(logText().contains(failure->message));
    }
}

TEST_F(UpdaterTest, AnInstallThatFailsHalfWayLeavesTheOldProgram)
{
    // A file named Data sits where Data/dummy.dat needs a folder, so the install fails after it
    // has started and must put everything back.
    write(programFile("Data"), "a file where the update wants a folder");
    update.serveOn(server());
    ASSERT_EQ(check().status, UpdateStatus::Available);
    ASSERT_EQ(download(), std::nullopt);
    const UpdateEvent event = updater.install();
    EXPECT_EQ(event.status, UpdateStatus::Failed);
    EXPECT_TRUE(event.message.contains("Program lama tetap utuh")) << event.message.toStdString();
    EXPECT_EQ(read(programFile("README.txt")), "old readme");
    EXPECT_EQ(read(programFile("Data")), "a file where the update wants a folder");
    EXPECT_TRUE(logText().contains("Dikembalikan"));
}

TEST_F(UpdaterTest, CancellingTheDownloadReplacesNothing)
{
    update.serveOn(server());
    // The data file's request is held open, so the download is still running when it is cancelled.
    server().stall(SignedUpdate::fileTarget("Data/dummy.dat"));
    ASSERT_EQ(check().status, UpdateStatus::Available);
    std::optional<std::optional<UpdateEvent>> result;
    QObject::connect(&updater, &Updater::downloaded,
        [&](const std::optional<UpdateEvent> &failure) { result = failure; });
    updater.download();
    // Three requests mean the control file, README.txt and the stalled data file, so cancel()
    // lands while a download is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server().requests().size() == 3; }));
    updater.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->status, UpdateStatus::Cancelled);
    expectOldProgramIntact();
}

TEST_F(UpdaterTest, ASilentServerAndACancelAreToldApart)
{
    update.serveOn(server());
    server().stall(SignedUpdate::controlTarget());
    // With 300 ms the stalled check ends in a timeout, and the message states the limit in
    // seconds.
    setRequestTimeout(std::chrono::milliseconds(300));
    UpdateEvent event = check();
    EXPECT_EQ(event.status, UpdateStatus::Failed);
    EXPECT_EQ(event.message, "Server pembaruan tidak menjawab dalam 0.3 detik");

    setRequestTimeout(std::chrono::seconds(30));
    QSignalSpy checked(&updater, &Updater::checked);
    updater.check();
    // The long timeout makes sure cancel(), not the timer, ends this check. The count is two
    // because the server has not been reset since the timed-out check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server().requests().size() == 2; }));
    updater.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checked.isEmpty(); }));
    event = checked.first().first().value<UpdateEvent>();
    EXPECT_EQ(event.status, UpdateStatus::Cancelled) << event.message.toStdString();
    EXPECT_TRUE(logText().contains("[status 4] Pemeriksaan pembaruan dibatalkan"));

    server().reset();
    update.serveOn(server());
    // The stalled file now meets the short timeout during download, and its message names the
    // file.
    server().stall(SignedUpdate::fileTarget("Data/dummy.dat"));
    ASSERT_EQ(check().status, UpdateStatus::Available);
    setRequestTimeout(std::chrono::milliseconds(300));
    const std::optional<UpdateEvent> failure = download();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->status, UpdateStatus::Failed);
    EXPECT_EQ(failure->message,
        "Unduhan Data/dummy.dat gagal: Server pembaruan tidak menjawab dalam 0.3 detik");
    expectOldProgramIntact();
}

TEST_F(UpdaterTest, AnInstalledPackageOnlyLearnsOfTheNewVersion)
{
    // Test mode moves the standard paths into a test location, so the log written to the user's
    // data folder does not touch real user data.
    QStandardPaths::setTestModeEnabled(true);
    // The marker file makes the program count as an installed package that must not replace its
    // own files.
    write(programFile(InstalledPackageMarker), "");
    update.serveOn(server());
    const UpdateEvent event = check();
    EXPECT_EQ(event.status, UpdateStatus::Available);
    EXPECT_TRUE(event.message.contains("Perbarui lewat paket")) << event.message.toStdString();
    EXPECT_FALSE(Updater::canUpdateItself());
    const std::optional<UpdateEvent> refused = download();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, UpdateStatus::Failed);
    // The single request is the check; the refused download fetched nothing.
    EXPECT_EQ(server().requests().size(), 1u) << "no file is fetched";
    expectOldProgramIntact();
    EXPECT_TRUE(
        QFile::exists(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                          .filePath("WUPDATE.LOG")))
        << "the log goes to the user's data folder";
    EXPECT_FALSE(QFile::exists(programFile("WUPDATE.LOG")));
    QFile::remove(dataFile("WUPDATE.LOG"));
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(UpdaterTest, AFullDiskEndsTheDownloadWithAClearStatus)
{
    // Every write to /dev/full fails because the device is full.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "needs a device that is always full";
    update.serveOn(server());
    const ControlFile control = update.signedControl();
    QTemporaryDir staging;
    // Staging README.txt as a link to /dev/full makes the download's write fail as it would on a
    // full disk.
    ASSERT_TRUE(QFile::link("/dev/full", staging.filePath("README.txt")));
    QNetworkAccessManager network;
    UpdateDownload download(
        network, Updater::controlFileUrl().resolved(QUrl(".")), control.files, staging.path());
    std::optional<std::optional<UpdateEvent>> result;
    QObject::connect(&download, &UpdateDownload::finished,
        [&](const std::optional<UpdateEvent> &failure) { result = failure; });
    download.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->status, UpdateStatus::Failed);
    EXPECT_TRUE((*result)->message.contains("disk penuh")) << (*result)->message.toStdString();
}

// Whoever owns the updater may be half destroyed when the updater goes: a check still running
// ends without a word.
TEST_F(UpdaterTest, AnUpdaterDestroyedWhileCheckingReportsNothing)
{
    // The control file never answers, so the check is still waiting when its updater is destroyed.
    server().stall(SignedUpdate::controlTarget());
    auto checking = std::make_unique<Updater>();
    int reported = 0;
    QObject::connect(checking.get(), &Updater::status, [&] { ++reported; });
    checking->check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server().requests().empty(); }));
    // Destroying the updater mid-check must not emit status, so the counter stays zero.
    checking.reset();
    EXPECT_EQ(reported, 0);
}
