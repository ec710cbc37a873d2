// The signing tool: a new key only its owner reads and never over an old one; nothing signed that
// a client would refuse; what it writes is what a client accepts.
#include "update/ControlFile.h"
#include "update/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// exitCode is -1 when the tool crashed or did not end normally, so a crash never counts as success
// or as an ordinary refusal.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out, err;
};

class UpdateSignTest : public ::testing::Test
{
protected:
    // Every test starts with a newly generated seed in its own temporary folder and two files to
    // sign under files/, one of them in a subfolder.
    void SetUp() override
    {
        ASSERT_EQ(sign({ "--new-seed", seed() }).exitCode, 0);
        write("README.txt", "baca saya");
        write("Data/contoh.dat", "data");
    }
    // Clears the public key a test may have set, so it does not carry into the next test.
    void TearDown() override { setUpdatePublicKey({}); }

    QString seed() const { return m_dir.filePath("release.seed"); }
    QString from() const { return m_dir.filePath("files"); }
    void write(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(QDir(from()).filePath(name)).absolutePath());
        QFile file(QDir(from()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The tool's path comes from the KORVAN_UPDATE_SIGN macro. The wait is limited to 30 seconds,
    // after which the output read so far is returned.
    static ToolRun sign(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(KORVAN_UPDATE_SIGN), arguments);
        tool.waitForFinished(30000);
        return { tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError() };
    }
    // A control file of the two files with the given version and changes.
    ToolRun control(const QString &version, const QStringList &changes = {},
        const QStringList &names = { "README.txt", "Data/contoh.dat" }) const
    {
        // The date is fixed so that every run signs the same text.
        QStringList arguments { "--seed", seed(), "--version", version, "--date",
            "01/02/2026 10:00", "--from", from() };
        for (const QString &change : changes)
            arguments << "--change" << change;
        return sign(arguments + names);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(UpdateSignTest, ANewKeyIsReadableByItsOwnerOnlyAndNeverOverwritten)
{
    namespace fs = std::filesystem;
    const auto permissions = fs::status(seed().toStdString()).permissions();
    // No permission bit for group or others may be set.
    EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    QFile file(seed());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();

    // A second --new-seed on the same path must fail with this text and leave the key bytes as
    // they were.
    const ToolRun again = sign({ "--new-seed", seed() });
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("never overwritten")) << again.err.toStdString();
    file.seek(0);
    EXPECT_EQ(file.readAll(), key) << "the old key is kept";
}

TEST_F(UpdateSignTest, WhatItWritesAClientReadsAndVerifies)
{
    const ToolRun run = control("1.0.1.0", { "Perbaikan cetak", "Templat baru" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tool prints the public key as hex text. After trimming the line end it is decoded and
    // set as the client's key, so the client verifies with the very key the tool signed with.
    const ToolRun key = sign({ "--seed", seed(), "--public-key" });
    setUpdatePublicKey(QByteArray::fromHex(key.out.trimmed()));
    const ControlFile parsed = parseControlFile(run.out);
    EXPECT_TRUE(verifyControlFile(parsed));
    EXPECT_EQ(parsed.version, QVersionNumber({ 1, 0, 1, 0 }));
    EXPECT_EQ(parsed.changes, (QStringList { "Perbaikan cetak", "Templat baru" }));
    EXPECT_EQ(parsed.files.size(), 2);
}

TEST_F(UpdateSignTest, NothingAClientWouldRefuseIsSigned)
{
    // These files exist so that each refusal comes from the name itself and not from a missing
    // file.
    write("readme.txt", "lain");
    write("CON", "x");
    write("b ", "x");
    const struct
    {
        const char *why;
        QString version;
        QStringList changes;
        QStringList names;
    } cases[] = {
        { "junk after the version", "1.0.1junk", {}, { "README.txt" } },
        { "five parts", "1.0.1.0.5", {}, { "README.txt" } },
        { "a part out of range", "1.0.123456", {}, { "README.txt" } },
        { "a line break in a change", "1.0.1", { "Satu\nDua" }, { "README.txt" } },
        { "a carriage return in a change", "1.0.1", { "Satu\rDua" }, { "README.txt" } },
        { "a blank around a change", "1.0.1", { " Satu" }, { "README.txt" } },
        { "a name with a trailing blank", "1.0.1", {}, { "b " } },
        { "a device name", "1.0.1", {}, { "CON" } },
        { "names differing in case only", "1.0.1", {}, { "README.txt", "readme.txt" } },
        { "a name leaving the folder", "1.0.1", {}, { "../release.seed" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const ToolRun run = control(c.version, c.changes, c.names);
        // Each case needs a non-zero exit, nothing on standard output so no partial control file
        // appears, and a reason on standard error.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}
