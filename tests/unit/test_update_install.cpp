// Installing verified files: replaced atomically with backups, rolled back when a step fails.
#include "update/UpdateInstall.h"
#include "update/UpdateStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        write(program("korvan-cabang"), "old program");
        QFile::setPermissions(program("korvan-cabang"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::ExeGroup);
        write(program("Report/DafVoucher.fr3"), "old template");
    }

    QString program(const QString &name) const { return m_program.filePath(name); }
    QString staged(const QString &name) const { return m_staging.filePath(name); }
    void install(const QStringList &names)
    {
        installStagedFiles(m_staging.path(), m_program.path(), names, m_backup.path(),
            [this](const QString &line) { log << line; });
    }

    QTemporaryDir m_program, m_staging, m_backup;
    QStringList log;
};

} // namespace

TEST_F(InstallTest, ReplacesAndAddsFilesKeepingTheReplacedFilesPermissions)
{
    write(staged("korvan-cabang"), "new program");
    write(staged("Report/DafVoucher.fr3"), "new template");
    write(staged("Report/New.fr3"), "added");
    install({ "korvan-cabang", "Report/DafVoucher.fr3", "Report/New.fr3" });

    EXPECT_EQ(read(program("korvan-cabang")), "new program");
    EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "new template");
    EXPECT_EQ(read(program("Report/New.fr3")), "added");
    EXPECT_TRUE(QFileInfo(program("korvan-cabang")).isExecutable()) << "the program still starts";
    EXPECT_FALSE(QFileInfo(program("Report/New.fr3")).isExecutable())
        << "nothing downloaded becomes executable";
    EXPECT_EQ(log.size(), 3);
}

TEST_F(InstallTest, AFailureHalfWayRestoresEveryFileAsItWas)
{
    write(program("Blocker"), "a file where the update wants a folder");
    write(staged("korvan-cabang"), "new program");
    write(staged("Added.txt"), "added");
    write(staged("Blocker/inside.txt"), "cannot go here");
    try {
        install({ "korvan-cabang", "Added.txt", "Blocker/inside.txt" });
        ADD_FAILURE() << "installed into a file";
    } catch (const UpdateError &error) {
        EXPECT_EQ(error.status, UpdateStatus::Failed);
        EXPECT_TRUE(error.message().contains("Blocker/inside.txt"))
            << error.message().toStdString();
    }
    EXPECT_EQ(read(program("korvan-cabang")), "old program");
    EXPECT_TRUE(QFileInfo(program("korvan-cabang")).isExecutable());
    EXPECT_FALSE(QFile::exists(program("Added.txt"))) << "what the update added is gone again";
    EXPECT_EQ(read(program("Report/DafVoucher.fr3")), "old template");
    EXPECT_EQ(read(program("Blocker")), "a file where the update wants a folder");
    EXPECT_TRUE(log.filter("Dikembalikan").size() == 2) << log.join('\n').toStdString();
}

TEST_F(InstallTest, AFileThatCannotBePutBackKeepsItsOldCopyAndIsNamed)
{
    write(program("Blocker"), "a file where the update wants a folder");
    write(staged("korvan-cabang"), "new program");
    write(staged("Blocker/inside.txt"), "cannot go here");
    // Something takes the new program's place before the roll-back can put the old one back.
    const auto log = [this](const QString &line) {
        if (line == "Dipasang: korvan-cabang") {
            QFile::remove(program("korvan-cabang"));
            write(program("korvan-cabang/held.txt"), "in the way");
        }
    };
    try {
        installStagedFiles(m_staging.path(), m_program.path(),
            { "korvan-cabang", "Blocker/inside.txt" }, m_backup.path(), log);
        ADD_FAILURE() << "installed into a file";
    } catch (const UpdateError &error) {
        EXPECT_FALSE(error.message().contains("tetap utuh")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(m_backup.path())))
            << error.message().toStdString();
    }
    EXPECT_EQ(read(m_backup.filePath("korvan-cabang")), "old program");
}
