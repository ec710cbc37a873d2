#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "app/QtTranslation.h"
#include "app/TfDtModul.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment outranks the build setting (see DefaultServer), so every default host
        // here is 10.1.2.3.
        qputenv("KORVAN_DEFAULT_SERVER", "10.1.2.3");
        setProgramFolder(m_dir.path());
    }
    void TearDown() override
    {
        setProgramFolder({});
        qunsetenv("KORVAN_DEFAULT_SERVER");
    }
    QString ini() const { return m_dir.filePath("BD1.ini"); }
    void writeIni(const QByteArray &text)
    {
        QFile f(ini());
        // An ASSERT in a void helper only leaves the helper; the test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray iniText() const
    {
        QFile f(ini());
        // A missing file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    TfDtModul m_dt;
};

} // namespace

TEST_F(ConfigTest, MissingFileIsCreatedWithTheDefaultHosts)
{
    EXPECT_TRUE(m_dt.Cek_Host());
    EXPECT_EQ(m_dt.Host1, "10.1.2.3");
    EXPECT_EQ(m_dt.Host2, "10.1.2.3");
    EXPECT_EQ(m_dt.sURlNode, "http://10.1.2.3:4991/api/");
    EXPECT_EQ(iniText(), "[Connection]\nHost1=10.1.2.3\nHost2=10.1.2.3\n");
}

TEST_F(ConfigTest, OnlyAnEmptyHostIsRewrittenAndValuesStandAsWritten)
{
    // Host2 is empty, so only it takes the default; the comment, the other section and the key
    // with a blank must survive the rewrite.
    writeIni("; kept\n[Connection]\nHost1=192.168.1.5\nHost2=\n[Data]\nSample Data=/x/Sample\n");
    m_dt.Cek_Host();
    EXPECT_EQ(m_dt.Host1, "192.168.1.5");
    EXPECT_EQ(m_dt.Host2, "10.1.2.3");
    const QByteArray text = iniText();
    for (const char *line :
        { "; kept\n", "Host1=192.168.1.5\n", "Host2=10.1.2.3\n", "Sample Data=/x/Sample\n" })
        EXPECT_TRUE(text.contains(line)) << line << " missing from\n" << text.toStdString();

    writeIni("[Connection]\nHost1=a\nHost2=srv:8000\n");
    m_dt.Cek_Host();
    // Host2 "srv:8000" is used as written, giving two ports in the URL.
    EXPECT_EQ(m_dt.sURlNode, "http://srv:8000:4991/api/") << "a host with a port is not checked";
}

TEST_F(ConfigTest, KeysWithBlanksAndChangesMadeByHandAreRead)
{
    EXPECT_TRUE(writeIniValue(ini(), "Data", "Sample Data", "/opt/Sample"));
    EXPECT_EQ(readIniValue(ini(), "Data", "Sample Data"), "/opt/Sample");
    EXPECT_TRUE(iniText().contains("Sample Data=/opt/Sample"));

    // The first call creates the file; the hand edit after it is read by the next call, so nothing
    // is cached between calls.
    m_dt.Cek_Host();
    writeIni("[Connection]\nHost1=h1\nHost2=h2\n");
    m_dt.Cek_Host();
    EXPECT_EQ(m_dt.Host1, "h1");
    EXPECT_EQ(m_dt.sURlNode, "http://h2:4991/api/");
}

TEST_F(ConfigTest, UnwritableFolderIsReportedNotFatal)
{
    // The folder doesn't exist: Cek_Host returns false but still sets the URL from the default.
    setProgramFolder(m_dir.filePath("missing/folder"));
    EXPECT_FALSE(m_dt.Cek_Host());
    EXPECT_EQ(m_dt.sURlNode, "http://10.1.2.3:4991/api/");
}

TEST(UnwritableFiles, TheMessageNamesOnlyWhatTheFailedFilesCost)
{
    struct Case
    {
        bool settings, staging;
        const char *files;
        const char *costs;
    };
    // Each flag adds its file and its cost; with both set, both pairs are joined by "dan".
    const Case cases[] = {
        { true, false, "BD1.ini", "pengaturan server tidak tersimpan" },
        { false, true, "DtTmp.mdb", "laporan tidak dapat dicetak" },
        { true, true, "BD1.ini dan DtTmp.mdb",
            "pengaturan server tidak tersimpan dan laporan tidak dapat dicetak" },
    };
    // The folder shows with the platform's separators.
    const QString folder = QDir::toNativeSeparators("/opt/korvan");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files);
        EXPECT_EQ(unwritableFilesMessage("/opt/korvan", c.settings, c.staging),
            QStringLiteral("Folder program tidak dapat ditulis:\n%1\n\n%2 tidak dapat ditulis. "
                           "Program tetap berjalan, tetapi %3.")
                .arg(folder, c.files, c.costs));
    }
    // With neither flag the message is empty.
    EXPECT_EQ(unwritableFilesMessage("/opt/korvan", false, false), "");
}

TEST(DefaultServer, EnvironmentOverridesTheBuildSetting)
{
    qunsetenv("KORVAN_DEFAULT_SERVER");
    // KORVAN_DEFAULT_SERVER, the macro, is the build setting.
    EXPECT_EQ(defaultServerAddress(), KORVAN_DEFAULT_SERVER);
    qputenv("KORVAN_DEFAULT_SERVER", "10.9.9.9");
    EXPECT_EQ(defaultServerAddress(), "10.9.9.9");
    qunsetenv("KORVAN_DEFAULT_SERVER");
}

TEST(QtTranslation, QtsDialogsFindTheirLanguageBesideTheProgramFirstThenInQt)
{
    QTemporaryDir beside;
    // The folder beside the program is searched before Qt's own.
    const QStringList folders { beside.filePath("translations"), qtTranslationFolders().last() };
    QTranslator german;
    ASSERT_TRUE(loadQtTranslation(german, QLocale(QLocale::German, QLocale::Germany), folders))
        << "qt6-translations-l10n holds German";
    const QString print = german.translate("QPrintDialog", "Print");
    EXPECT_FALSE(print.isEmpty());
    EXPECT_NE(print, "Print");

    // A Windows installation ships them beside the program.
    ASSERT_TRUE(QDir(beside.path()).mkpath("translations"));
    ASSERT_TRUE(QFile::copy(german.filePath(), beside.filePath("translations/qtbase_de.qm")));
    QTranslator shipped;
    // Austria's locale still finds the German file, and the copy beside the program is preferred.
    ASSERT_TRUE(loadQtTranslation(shipped, QLocale(QLocale::German, QLocale::Austria), folders));
    EXPECT_TRUE(shipped.filePath().startsWith(beside.path())) << shipped.filePath().toStdString();

    QTranslator none;
    // No Esperanto file exists in either folder, so nothing loads.
    EXPECT_FALSE(loadQtTranslation(none, QLocale(QLocale::Esperanto), folders)) << "English then";
}
