// Installing verified files: every file checked again first, moved aside and replaced by renames
// under a journal, rolled back when a step fails, and recovered at the next start when the program
// was killed half-way.
#include "app/ProgramFolder.h"
#include "update/UpdateInstall.h"
#include "update/UpdateJournal.h"
#include "update/UpdateRecovery.h"
#include "update/UpdateStatus.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so names with subfolders such as Report/New.fr3 can be
// written directly. A failed open records a fatal failure and returns from this helper only.
void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns the marker "<missing>" when the file cannot be opened, so a comparison against expected
// content tells an absent file apart from an empty one.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Thrown from between two renames: the install stops there as if the program had been killed.
struct Killed
{
};

// Each test gets a fresh temporary folder set as the program folder, holding an executable program
// file and one report template. Calls to stage() collect entries in files, and install() hands
// them over with fixed staging and backup paths. The log lambda gathers every line the install
// reports.
class InstallTest : public ::testing::Test
{
protected:
    // The program file gets owner read, write and execute and group read and execute. Tests can
    // then check that a replaced file keeps its executable bit while a newly added file does not
    // get one.
    void SetUp() override
    {
        setProgramFolder(m_program.path());
        write(program("korvan-cabang"), "old program");
        QFile::setPermissions(program("korvan-cabang"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::ExeGroup);
        write(program("Report/DafVoucher.fr3"), "old template");
    }

    QString program(const QString &name) const { return m_program.filePath(name); }
    // Staging and backups sit in the program folder, as the updater makes them.
    QString staged(const QString &name) const { return program(".wupdate-Stg123/" + name); }
    QString backup() const { return program(".wupdate-backup-Bak123"); }
    // Records the name, the size and the SHA-256 of the content as it was written. Rewriting the
    // staged file later therefore no longer matches what install() is given.
    void stage(const QString &name, const QByteArray &content)
    {
        write(staged(name), content);
        files.append({ name, content.size(),
            QCryptographicHash::hash(content, QCryptographicHash::Sha256) });
    }
    // afterRename goes straight to installStagedFiles. Tests use it to count renames and to throw
    // or change files between two of them.
    void install(const std::function<void()> &afterRename = {})
    {
        installStagedFiles(
            program(".wupdate-Stg123"), m_program.path(), files, backup(),
            QVersionNumber({ 1, 0, 1 }), [this](const QString &line) { log << line; }, afterRename);
    }
    // Makes Report a link to `folder`; false where links cannot be made.
    bool reportLinksTo(const QString &folder) const
    {
        // The real Report folder is removed first because a link cannot be created where a folder
        // already exists. The error_code overload reports a failure instead of throwing on systems
        // that forbid links, and the callers then skip.
        QDir(program("Report")).removeRecursively();
        std::error_code error;
        fs::create_directory_symlink(folder.toStdString(), program("Report").toStdString(), error);
        return !error;
    }
    // The error an install that must fail ends in.
    UpdateError failedInstall(const std::function<void()> &afterRename = {})
    {
        // Returns the caught error so the test can check its status and message. If the install
        // returns normally, the test is marked failed and a placeholder with Updated status comes
        // back, which the status checks reject.
        try {
            install(afterRename);
        } catch (const UpdateError &error) {
            return error;
        }
        ADD_FAILURE() << "installed";
        return UpdateError(UpdateStatus::Updated, QString());
    }
    // The whole update of most cases: one file replaced, one template replaced, one added.
    void stageUpdate()
    {
        stage("korvan-cabang", "new program");
        stage("Report/DafVoucher.fr3", "new template");
        stage("Report/New.fr3", "added");
    }
    // Checks the state SetUp left: both old contents, the executable bit, and no added template.
    void expectOldProgram() const
    {
        EXPECT_EQ(read(program("korvan-cabang")), "old program");
        EXPECT_TRUE(QFileInfo(program("korvan-cabang")).isExecutable());
        EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "old template");
        EXPECT_FALSE(QFile::exists(program("Report/New.fr3")));
    }
    // Hidden is needed because the names start with a dot. AllEntries catches leftover staging and
    // backup folders as well as plain files such as probes.
    QStringList updateEntries() const
    {
        return QDir(m_program.path()).entryList({ ".wupdate*" }, QDir::AllEntries | QDir::Hidden);
    }

    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_program;
    QList<UpdateFile> files;
    QStringList log;
};

} // namespace

TEST_F(InstallTest, ReplacesAndAddsFilesKeepingTheReplacedFilesPermissions)
{
    stageUpdate();
    install();

    EXPECT_EQ(read(program("korvan-cabang")), "new program");
    EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "new template");
    EXPECT_EQ(read(program("Report/New.fr3")), "added");
    EXPECT_TRUE(QFileInfo(program("korvan-cabang")).isExecutable()) << "the program still starts";
    EXPECT_FALSE(QFileInfo(program("Report/New.fr3")).isExecutable())
        << "nothing downloaded becomes executable";
    // One log line for each of the three staged files.
    EXPECT_EQ(log.size(), 3);
    EXPECT_FALSE(QFile::exists(journalPath(m_program.path())))
        << "a complete install has no journal";
}

TEST_F(InstallTest, AFailureHalfWayRestoresEveryFileAsItWas)
{
    // Blocker is a file where Blocker/inside.txt needs a folder, so that file cannot be placed.
    // The roll-back must undo the replaced program and the added New/Folder, including the folders
    // created for it.
    write(program("Blocker"), "a file where the update wants a folder");
    stage("korvan-cabang", "new program");
    stage("New/Folder/Added.txt", "added");
    stage("Blocker/inside.txt", "cannot go here");
    const UpdateError error = failedInstall();
    EXPECT_EQ(error.status, UpdateStatus::Failed);
    EXPECT_TRUE(error.message().contains("Blocker/inside.txt")) << error.message().toStdString();
    EXPECT_EQ(read(program("korvan-cabang")), "old program");
    EXPECT_TRUE(QFileInfo(program("korvan-cabang")).isExecutable());
    EXPECT_FALSE(QFile::exists(program("New"))) << "what the update added is gone again";
    EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "old template");
    EXPECT_EQ(read(program("Blocker")), "a file where the update wants a folder");
    // The test expects exactly two lines carrying this roll-back text, and prints the whole log
    // when the count differs.
    EXPECT_TRUE(log.filter("Dikembalikan").size() == 2) << log.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(journalPath(m_program.path())));
}

TEST_F(InstallTest, AFileThatCannotBePutBackKeepsItsOldCopyAndItsJournal)
{
    write(program("Blocker"), "a file where the update wants a folder");
    stage("korvan-cabang", "new program");
    stage("Blocker/inside.txt", "cannot go here");
    int renames = 0;
    // Something takes the new program's place before the roll-back can put the old one back.
    const UpdateError error = failedInstall([&] {
        if (++renames == 2) {
            QFile::remove(program("korvan-cabang"));
            write(program("korvan-cabang/held.txt"), "in the way");
        }
    });
    // The message must not contain the text that claims the old program is intact, which the
    // updater test expects when every file was put back.
    EXPECT_FALSE(error.message().contains("tetap utuh")) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(backup())))
        << error.message().toStdString();
    EXPECT_EQ(read(backup() + "/korvan-cabang"), "old program");
    EXPECT_TRUE(QFile::exists(journalPath(m_program.path()))) << "the next start tries again";
}

TEST_F(InstallTest, AStagedFileChangedAfterVerificationIsRefusedAndNothingIsReplaced)
{
    stageUpdate();
    // The template is rewritten after stage() recorded its hash. The re-check must therefore
    // refuse before any rename, and an empty log shows that no file was moved.
    write(staged("Report/DafVoucher.fr3"), "changed after the download verified it");
    const UpdateError error = failedInstall();
    EXPECT_EQ(error.status, UpdateStatus::Refused);
    EXPECT_TRUE(error.message().contains("Report/DafVoucher.fr3")) << error.message().toStdString();
    expectOldProgram();
    EXPECT_TRUE(log.isEmpty()) << "not one file was touched";
    EXPECT_FALSE(QFile::exists(journalPath(m_program.path())));
}

TEST_F(InstallTest, AStagedFileChangedDuringTheInstallIsRefusedAndRolledBack)
{
    stageUpdate();
    int renames = 0;
    // The first rename swaps a staged file that has not yet been placed. The mismatch surfaces
    // only after the install has started moving files, and the old state must still come back.
    EXPECT_THROW(install([&] {
        if (++renames == 1)
            write(staged("Report/New.fr3"), "swapped while the program was being replaced");
    }),
        UpdateError);
    expectOldProgram();
}

TEST_F(InstallTest, ATargetThatLeadsOutOfTheProgramFolderThroughALinkIsRefused)
{
    QTemporaryDir outside;
    // With Report linked to a folder outside, installing the templates would write outside the
    // program folder. The install must be refused before the program file is touched.
    if (!reportLinksTo(outside.path()))
        GTEST_SKIP() << "no links here";
    stageUpdate();
    const UpdateError refused = failedInstall();
    EXPECT_EQ(refused.status, UpdateStatus::Refused);
    EXPECT_TRUE(refused.message().contains("tautan")) << refused.message().toStdString();
    EXPECT_TRUE(QDir(outside.path()).isEmpty()) << "nothing landed outside";
    EXPECT_EQ(read(program("korvan-cabang")), "old program");
}

// Every point between two renames where the program can die: five renames in all (two for each
// replaced file, one for the added one). Killed before the last, the next start rolls back; after
// it, every new file is in place and verified, and the start finishes the install instead.
class KilledInstallTest : public InstallTest, public ::testing::WithParamInterface<int>
{
};

// Each kill point from 1 to 5 is tried. A staging folder from an earlier crashed run is planted as
// well, and after recovery no .wupdate entry may remain, so that leftover must go too.
TEST_P(KilledInstallTest, IsRecoveredAtTheNextStartAndToldOnce)
{
    const int killedAfter = GetParam();
    stageUpdate();
    write(program(".wupdate-Old456/partial.dat"), "a download of a crashed run");
    int renames = 0;
    EXPECT_THROW(install([&] {
        if (++renames == killedAfter)
            throw Killed {};
    }),
        Killed);
    // The journal must survive the kill, since the next start works from it.
    ASSERT_TRUE(QFile::exists(journalPath(m_program.path())));

    const QString told = recoverInterruptedUpdate();
    // Five renames in all: a kill after renames 1 to 4 expects a roll-back, and a kill after
    // rename 5 expects a completed install.
    if (killedAfter < 5) {
        expectOldProgram();
        EXPECT_TRUE(told.contains("dibatalkan")) << told.toStdString();
    } else {
        EXPECT_EQ(read(program("korvan-cabang")), "new program");
        EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "new template");
        EXPECT_EQ(read(program("Report/New.fr3")), "added");
        EXPECT_TRUE(told.contains("diselesaikan")) << told.toStdString();
    }
    EXPECT_TRUE(updateEntries().isEmpty()) << updateEntries().join(' ').toStdString();
    // Recovery leaves a line in the update log in the data folder.
    EXPECT_TRUE(read(dataFile("WUPDATE.LOG")).contains("terputus"));
    // A second call returns an empty string, so the notice is shown at one start only.
    EXPECT_EQ(recoverInterruptedUpdate(), QString()) << "told once";
}

// Range excludes its end, giving kill points 1 to 5.
INSTANTIATE_TEST_SUITE_P(EveryRename, KilledInstallTest, ::testing::Range(1, 6));

TEST_F(InstallTest, AJournalThatLeadsOutOfTheFolderTouchesNothing)
{
    QTemporaryDir outside;
    write(outside.filePath("victim.txt"), "not the program's");
    // The hash matches the victim file, so a hash check alone would not keep the roll-back from
    // removing it. Only the path check can protect it.
    const QByteArray sha =
        QCryptographicHash::hash("not the program's", QCryptographicHash::Sha256);
    if (!reportLinksTo(outside.path()))
        GTEST_SKIP() << "no links here";
    // Were either followed, the roll-back would remove the file it names as added.
    for (const QByteArray &entry :
        { "add=" + sha.toHex() + " ../victim.txt", "add=" + sha.toHex() + " Report/victim.txt" }) {
        SCOPED_TRACE(entry.toStdString());
        // A minimal journal: a header line, the version, the backup folder relative to the program
        // folder, and one added-file entry.
        write(journalPath(m_program.path()),
            "korvan-update-journal 1\nversion=1.0.1\nbackup=.wupdate-backup-Bak123\n" + entry
                + "\n");
        // Recovery still reports something to the user even though it refused to touch the named
        // file.
        EXPECT_FALSE(recoverInterruptedUpdate().isEmpty());
        EXPECT_EQ(read(outside.filePath("victim.txt")), "not the program's");
    }
}

TEST_F(InstallTest, LeftoversOfCrashedRunsGoAtStartUnlessAnotherInstanceIsUpdating)
{
    write(program(".wupdate-Abc123/Data/dummy.dat"), "half a download");
    write(program(".wupdate-backup-Def456/korvan-cabang"), "an old backup");
    write(program(".wupdate-probe-Ghi789"), "");
    {
        // The lock stands in for another instance that is updating, and it is released when the
        // inner block ends.
        const auto held = tryUpdateLock(m_program.path());
        ASSERT_TRUE(held);
        EXPECT_EQ(recoverInterruptedUpdate(), QString());
        // The expected count is one more than the three planted entries, and all of the planted
        // ones must still be there.
        EXPECT_EQ(updateEntries().size(), 4) << "another instance's download stays";
    }
    // With the lock free, the leftovers are removed silently: there is no journal, so there is
    // nothing to tell.
    EXPECT_EQ(recoverInterruptedUpdate(), QString()) << "nothing to tell";
    EXPECT_TRUE(updateEntries().isEmpty()) << updateEntries().join(' ').toStdString();
    expectOldProgram();
}

#ifdef Q_OS_LINUX
// Windows lets a running program be renamed but not replaced; the same renames run here.
TEST_F(InstallTest, TheRunningProgramIsMovedAsideAndPutBackItself)
{
    // /bin/sleep is copied in as the program and run for 30 seconds. A hard link from another
    // folder lets fs::equivalent later compare the identity of the file rather than its bytes.
    QFile::remove(program("korvan-cabang"));
    ASSERT_TRUE(QFile::copy("/bin/sleep", program("korvan-cabang")));
    QProcess running;
    running.start(program("korvan-cabang"), { "30" });
    ASSERT_TRUE(running.waitForStarted());
    QTemporaryDir elsewhere;
    const fs::path original = elsewhere.filePath("original").toStdString();
    fs::create_hard_link(program("korvan-cabang").toStdString(), original);
    stage("korvan-cabang", "new program");
    stage("Report/New.fr3", "added");

    int renames = 0;
    // The first rename must have moved the running file itself into the backup. The second has put
    // the new program in place, and the throw stops the install before the added file arrives.
    EXPECT_THROW(install([&] {
        if (++renames == 1) {
            EXPECT_TRUE(fs::equivalent(original, (backup() + "/korvan-cabang").toStdString()))
                << "the running file itself is moved aside, not copied";
            EXPECT_FALSE(QFile::exists(program("korvan-cabang")));
        } else {
            EXPECT_EQ(read(program("korvan-cabang")), "new program");
            throw Killed {}; // before the added file is in place
        }
    }),
        Killed);
    // Renaming the file left the running process untouched.
    EXPECT_EQ(running.state(), QProcess::Running);
    recoverInterruptedUpdate();
    // Recovery rolls back, because the kill came before the last rename.
    EXPECT_TRUE(fs::equivalent(original, program("korvan-cabang").toStdString()))
        << "the roll-back puts the same file back";
    EXPECT_EQ(running.state(), QProcess::Running);
    // Stops the sleep process so it does not outlive the test.
    running.kill();
    running.waitForFinished();
}
#endif
