// The server address dialog, the version in the header, the automatic update check of the session
// and the update wizard, driven through the real main window against the fake server.
#include "SignedUpdate.h"
#include "WidgetTest.h"

#include "app/ProgramFolder.h"
#include "app/ServerChoices.h"
#include "app/Version.h"
#include "main/TfMainForm.h"
#include "ui/Windows.h"
#include "update/UpdateSignature.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWizard>

namespace {

// This is the host of the second server choice, so the connection checks made against it fail.
constexpr auto DownHost = "127.255.255.1"; // nothing listens there

// Returns the text <missing> when the file cannot be opened, which then shows up in the failure
// messages.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// SetUp registers only the connection check and the two server choices, and does not create the
// window. Tests can then put update files, key or program folder in place before calling showForm.
class MainFormUpdateTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
        // The first choice's API host answers; the second's does not.
        setServerChoices(
            ServerChoices { { "Kantor Pusat", server().host() }, { "Cadangan", DownHost } });
    }

    void TearDown() override
    {
        form.reset();
        // Removes the choices SetUp installed.
        setServerChoices(std::nullopt);
        WidgetTest::TearDown();
    }

    void showForm()
    {
        form = std::make_unique<TfMainForm>();
        form->show();
        // Waits for lblKet to get text, the sign that the window's first connection check has
        // finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->lblKet->text().isEmpty(); }));
    }

    int controlFileRequests() const
    {
        int count = 0;
        // Each request whose target is the update control file adds one, because a bool converts
        // to 0 or 1; the count is the number of update checks that reached the server.
        for (const auto &request : server().requests())
            count += request.target == SignedUpdate::controlTarget();
        return count;
    }

    // Each click runs a new connection check.
    void refresh() { form->findChild<QPushButton *>("refreshButton")->click(); }

    std::unique_ptr<TfMainForm> form;
};

} // namespace

TEST_F(MainFormUpdateTest, TheHeaderShowsThreeNumbersOfTheVersion)
{
    showForm();
    const BuildInfo v = GetBuildInfo();
    // Only three of the version numbers are shown: a build with major 3, minor 1 and release 4
    // reads "Ver. 3.1.4".
    EXPECT_EQ(form->lblVersion->text(),
        QStringLiteral("Ver. %1.%2.%3").arg(v.major).arg(v.minor).arg(v.release));
}

TEST_F(MainFormUpdateTest, SetIpSwitchesToTheSecondServerAndBack)
{
    showForm();
    QStringList shownChoices;
    // Registers a handler that records the choice the dialog opened on, selects the choice at
    // index and saves with AdvGlassButton6, then opens the dialog.
    const auto save = [&](int index) {
        answerNextModal([&, index](QWidget *dialog) {
            auto *list = dialog->findChild<QComboBox *>("cboIP");
            shownChoices << list->currentText();
            list->setCurrentIndex(index);
            dialog->findChild<QPushButton *>("AdvGlassButton6")->click();
        });
        form->findChild<QPushButton *>("setIpButton")->click();
    };

    save(1);
    // Choosing Cadangan shows its name in lblHost and builds the node URL from its host on port
    // 4991. The connection check then fails, because nothing answers on DownHost.
    EXPECT_EQ(messageTexts(), QStringList { "Sedang Update IP, Silakan Tunggu......!" });
    EXPECT_EQ(form->lblHost->text(), "Cadangan");
    EXPECT_EQ(dtModul().sURlNode, QStringLiteral("http://%1:4991/api/").arg(DownHost));
    EXPECT_EQ(form->lblKet->text(), "Jaringan SERVER Bermasalah, Coba Hub. Pusat");
    // BD1.ini stores the name of the choice as Host1 and its address as Host2.
    const QByteArray ini = read(dataFile("BD1.ini"));
    EXPECT_TRUE(ini.contains("Host1=Cadangan\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QByteArray("Host2=") + DownHost + "\n")) << ini.toStdString();

    save(0);
    // Both openings recorded Kantor Pusat, even though the first save had selected Cadangan.
    EXPECT_EQ(shownChoices, (QStringList { "Kantor Pusat", "Kantor Pusat" }))
        << "the dialog always opens on the first choice";
    EXPECT_EQ(form->lblHost->text(), "Kantor Pusat");
    // Switching back restores the fake server as Host2, and the connection succeeds again, which
    // shows the login button.
    EXPECT_EQ(dtModul().Host2, server().host());
    EXPECT_EQ(form->lblKet->text(), "Anda Terkoneksi Ke SERVER");
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_FALSE(ui::findWindow("fSetIP")) << "destroyed on close";
}

TEST_F(MainFormUpdateTest, ClosingSetIpWithoutSavingChangesNothing)
{
    showForm();
    const QByteArray before = read(dataFile("BD1.ini"));
    answerNextModal([](QWidget *dialog) {
        dialog->findChild<QComboBox *>("cboIP")->setCurrentIndex(1);
        // AdvGlowButton4 closes the dialog without saving, after index 1 has been selected.
        dialog->findChild<QPushButton *>("AdvGlowButton4")->click();
    });
    form->findChild<QPushButton *>("setIpButton")->click();
    EXPECT_EQ(read(dataFile("BD1.ini")), before);
    EXPECT_TRUE(messages.empty());
    // lblHost still shows the bare host it had at start, not the name of a choice.
    EXPECT_EQ(form->lblHost->text(), server().host());
}

TEST_F(MainFormUpdateTest, TheAutomaticCheckRunsOncePerSessionUnlessAFailureReArmsIt)
{
    // The update server fails first: every successful connection check tries again.
    showForm();
    // No update files are served yet, so the first check fails and must clear Cek_Update so that
    // the next connection check tries again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlFileRequests() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Cek_Update; })) << "status 2 re-arms";
    refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlFileRequests() == 2; }));

    // Once it answers, three more refreshes check no more.
    SignedUpdate update(programVersion());
    update.addFile("README.txt", "same");
    update.serveOn(server());
    // The second request also failed, because the update was served only after it; waiting for the
    // flag to clear again lets the refresh below run a third check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Cek_Update; }));
    refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlFileRequests() == 3; }));
    // The pause lets the third check finish and set Cek_Update before the three refreshes, so any
    // fourth request would come from a refresh.
    QTest::qWait(50);
    for (int i = 0; i < 3; ++i)
        refresh();
    QTest::qWait(100);
    EXPECT_EQ(controlFileRequests(), 3);
    // After one check that succeeds, the flag stays set and refreshes do not check again.
    EXPECT_TRUE(form->Cek_Update);
    EXPECT_FALSE(form->updateNoticeButton->isVisible());
    EXPECT_TRUE(messages.empty()) << "the automatic check never interrupts with a box";
}

TEST_F(
    MainFormUpdateTest, ANewerVersionIsAnnouncedInTheStatusPanelAndNotInstalledBehindTheUsersBack)
{
    QFile readme(programFile("README.txt"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    // The file is written first, so the test can see that the automatic check leaves it as it was.
    readme.write("old");
    readme.close();
    // The offered version's major number is one above the program's, with minor 2, so it is newer.
    SignedUpdate update(QVersionNumber({ programVersion().majorVersion() + 1, 2 }));
    update.addFile("README.txt", "new");
    update.serveOn(server());
    showForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->updateNoticeButton->isVisible(); }));
    EXPECT_TRUE(form->updateNoticeButton->text().contains("Versi baru"));
    EXPECT_EQ(read(programFile("README.txt")), "old");
    // The last request is the control file, so no file was fetched after it.
    EXPECT_EQ(server().requests().back().target, SignedUpdate::controlTarget())
        << "no file is downloaded by the automatic check";
}

TEST_F(MainFormUpdateTest, TheWizardShowsTheOfferDownloadsVerifiesAndInstalls)
{
    QFile readme(programFile("README.txt"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("old");
    readme.close();
    SignedUpdate update(QVersionNumber({ programVersion().majorVersion() + 1, 2 }));
    update.addFile("README.txt", "new readme");
    update.addChange("Panduan baru");
    update.serveOn(server());
    showForm();

    QStringList seen;
    // The handler walks the offer, download and install pages, adding six entries to seen. If a
    // button never becomes usable, it rejects the wizard early, and the size assertion below then
    // fails with what was collected so far.
    answerNextModal([&](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        ASSERT_TRUE(wizard);
        seen << wizard->windowTitle();
        auto *next = wizard->button(QWizard::NextButton);
        if (!QTest::qWaitFor([&] { return next->isVisible() && next->isEnabled(); }))
            return wizard->reject();
        seen << wizard->findChild<QLabel *>("offeredVersionLabel")->text()
             << wizard->findChild<QPlainTextEdit *>("changesText")->toPlainText();
        next->click();
        auto *install = wizard->button(QWizard::CommitButton);
        if (!QTest::qWaitFor([&] { return install->isVisible() && install->isEnabled(); }))
            return wizard->reject();
        auto *bar = wizard->findChild<QProgressBar *>("downloadProgressBar");
        // Records "1" when the progress bar stands at its maximum, that is, when the download is
        // complete.
        seen << QString::number(bar->value() == bar->maximum());
        // The file is read before Install is clicked, to show the download did not replace it.
        seen << read(programFile("README.txt"));
        install->click();
        seen << wizard->findChild<QLabel *>("resultLabel")->text();
        wizard->button(QWizard::FinishButton)->click();
    });
    form->findChild<QAction *>("cekUpdateAction")->trigger();

    // For a program with major 3 the offer reads "4.2", matching the version SignedUpdate was
    // given.
    const QString offered = QStringLiteral("%1.2").arg(programVersion().majorVersion() + 1);
    ASSERT_EQ(seen.size(), 6) << seen.join(" | ").toStdString();
    EXPECT_EQ(seen[0], "Korvan APP Update");
    EXPECT_EQ(seen[1], offered);
    EXPECT_EQ(seen[2], "Panduan baru");
    EXPECT_EQ(seen[3], "1") << "the bar reaches its end";
    EXPECT_EQ(seen[4], "old") << "nothing is replaced before Pasang";
    EXPECT_TRUE(seen[5].contains("terpasang")) << seen[5].toStdString();
    EXPECT_EQ(read(programFile("README.txt")), "new readme");
    // The update log records the installation with status 1.
    EXPECT_TRUE(read(dataFile("WUPDATE.LOG")).contains("[status 1]"));

    // Reopened before a restart, it said the old version was the newest.
    QString status;
    // The second check, before any restart, must report the installed version rather than offer
    // the old one as newest.
    answerNextModal([&](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        auto *label = wizard->findChild<QLabel *>("checkStatusLabel");
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("terpasang"); }));
        status = label->text();
        wizard->reject();
    });
    form->findChild<QAction *>("cekUpdateAction")->trigger();
    EXPECT_EQ(status, "Versi " + offered + " terpasang.\nBerlaku setelah program dibuka lagi.");
}

TEST_F(MainFormUpdateTest, TheWizardRefusesATamperedControlFileAndOffersNoDownload)
{
    SignedUpdate update(QVersionNumber({ programVersion().majorVersion() + 1 }));
    update.addFile("README.txt", "evil");
    // The control text is edited after SignedUpdate produced it: the content and the file name
    // change, so it no longer matches what was signed.
    server().reply(SignedUpdate::controlTarget(),
        update.controlText()
            .replace("evil", "good")
            .replace("README.txt", "korvan-cabang")
            .toStdString());
    showForm();
    QString status;
    bool couldGoOn = true;
    answerNextModal([&](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        auto *label = wizard->findChild<QLabel *>("checkStatusLabel");
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("tidak sah"); }));
        status = label->text();
        // The Next button counts as usable only if it is both enabled and visible.
        couldGoOn = wizard->button(QWizard::NextButton)->isEnabled()
            && wizard->button(QWizard::NextButton)->isVisible();
        wizard->button(QWizard::FinishButton)->click();
    });
    form->findChild<QAction *>("cekUpdateAction")->trigger();
    EXPECT_TRUE(status.contains("ditolak")) << status.toStdString();
    EXPECT_FALSE(couldGoOn);
    // The renamed file from the altered control text was never written.
    EXPECT_FALSE(QFile::exists(programFile("korvan-cabang")));
}

TEST_F(MainFormUpdateTest, TheWizardOfABuildWithoutAKeySaysSoAndNeitherDownloadsNorInstalls)
{
    SignedUpdate update(QVersionNumber({ programVersion().majorVersion() + 1 }));
    update.addFile("korvan-cabang", "#!/bin/sh\necho owned\n");
    update.addChange("Teks yang belum terverifikasi");
    update.serveOn(server());
    // With an empty key, no control file can be verified.
    setUpdatePublicKey(QByteArray()); // as a build configured without KORVAN_UPDATE_PUBLIC_KEY
    showForm();
    QStringList seen;
    bool couldGoOn = true;
    answerNextModal([&](QWidget *modal) {
        auto *wizard = qobject_cast<QWizard *>(modal);
        auto *label = wizard->findChild<QLabel *>("checkStatusLabel");
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().contains("belum diaktifkan"); }));
        seen << label->text() << wizard->findChild<QLabel *>("offeredVersionLabel")->text()
             << wizard->findChild<QPlainTextEdit *>("changesText")->toPlainText();
        couldGoOn = wizard->button(QWizard::NextButton)->isEnabled()
            && wizard->button(QWizard::NextButton)->isVisible();
        wizard->button(QWizard::FinishButton)->click();
    });
    form->findChild<QAction *>("cekUpdateAction")->trigger();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[0].contains("Pembaruan otomatis belum diaktifkan\npada program ini"))
        << seen[0].toStdString();
    // Neither the offered version nor the change text is filled from a control file that was not
    // verified.
    EXPECT_TRUE(seen[1].isEmpty() && seen[2].isEmpty()) << "nothing unverified is shown";
    EXPECT_FALSE(couldGoOn);
    EXPECT_FALSE(QFile::exists(programFile("korvan-cabang")));
    // Every request under /download/, other than the control file itself, fails the test.
    for (const auto &request : server().requests())
        EXPECT_TRUE(!request.target.starts_with("/download/")
            || request.target == SignedUpdate::controlTarget())
            << "downloaded: " << request.target;
}

TEST_F(MainFormUpdateTest, AChoiceThatCannotBeSavedIsSaidAndTheOldServerStays)
{
    showForm();
    // An ordinary file is made the program folder, so BD1.ini would have to be written inside a
    // file, and saving fails.
    QFile blocker(QDir(folder()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setProgramFolder(blocker.fileName()); // BD1.ini would have to go inside a file
    bool stayedOpen = false;
    answerNextModal([&](QWidget *dialog) {
        dialog->findChild<QComboBox *>("cboIP")->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("AdvGlassButton6")->click();
        // Records whether the dialog stayed open after the failed save, then closes it without
        // saving.
        stayedOpen = dialog->isVisible();
        dialog->findChild<QPushButton *>("AdvGlowButton4")->click();
    });
    form->findChild<QPushButton *>("setIpButton")->click();
    // The folder is restored right after the dialog closes, before any ASSERT can end the test
    // early.
    setProgramFolder(folder());
    ASSERT_EQ(messages.size(), 2u) << messageTexts().join("; ").toStdString();
    EXPECT_TRUE(messages[1].text.contains("tidak tersimpan")) << messages[1].text.toStdString();
    EXPECT_TRUE(stayedOpen);
    // The failed save leaves the starting host in lblHost, because no connection check runs with
    // the unsaved choice.
    EXPECT_EQ(form->lblHost->text(), server().host())
        << "no connection check with an unsaved choice";
}
