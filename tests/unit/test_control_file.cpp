// The update control file: what parses, what is refused, and what the signature covers.
#include "SignedUpdate.h"

#include "update/ControlFile.h"
#include "update/UpdateSignature.h"
#include "update/UpdateStatus.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Sha = QByteArray(64, 'a');

QByteArray controlWith(
    const QByteArray &files, const QByteArray &head = "Version=1.2.3.4\nDate=05/07/2025 14:30\n")
{
    return "; comment\r\n[Update]\r\nApplication=korvan-cabang\r\n" + head
        + "[Changes]\nChange=Satu\nChange=Dua\n[Files]\n" + files
        + "[Signature]\nEd25519=" + QByteArray(128, '0') + "\n";
}

} // namespace

TEST(ControlFileTest, ReadsEveryFieldInOrder)
{
    const ControlFile control = parseControlFile(
        controlWith("File=12 " + Sha + " README.txt\nFile=0 " + Sha + " Report/Daf Voucher.fr3\n"));
    EXPECT_EQ(control.application, "korvan-cabang");
    EXPECT_EQ(control.version, QVersionNumber({ 1, 2, 3, 4 }));
    EXPECT_EQ(control.date, QDateTime(QDate(2025, 7, 5), QTime(14, 30)));
    EXPECT_EQ(control.changes, (QStringList { "Satu", "Dua" }));
    ASSERT_EQ(control.files.size(), 2);
    EXPECT_EQ(control.files[0].size, 12);
    EXPECT_EQ(control.files[0].sha256, QByteArray::fromHex(Sha));
    EXPECT_EQ(control.files[1].name, "Report/Daf Voucher.fr3") << "a name may hold blanks";
    EXPECT_EQ(control.signature, QByteArray(64, '\0'));
}

TEST(ControlFileTest, BrokenFilesAreRefusedWithWhatIsWrong)
{
    const QByteArray good = "File=1 " + Sha + " a.txt\n";
    const struct
    {
        const char *why;
        QByteArray text;
        const char *says;
    } cases[] = {
        { "empty", "", "Version" },
        { "no date", controlWith(good, "Version=1.0\n"), "Version atau Date" },
        { "date shape", controlWith(good, "Version=1.0\nDate=2025-07-05 14:30\n"), "dd/mm/yyyy" },
        { "version shape", controlWith(good, "Version=1.x\nDate=05/07/2025 14:30\n"), "versi" },
        { "no files", controlWith(""), "tidak ada berkas" },
        { "short hash", controlWith("File=1 abc a.txt\n"), "SHA-256" },
        { "negative size", controlWith("File=-1 " + Sha + " a.txt\n"), "ukuran" },
        { "no name", controlWith("File=1 " + Sha + "\n"), "nama" },
        { "twice", controlWith(good + "File=2 " + Sha + " A.TXT\n"), "dua kali" },
        { "climbs out", controlWith("File=1 " + Sha + " ../korvan-cabang\n"), "tidak sah" },
        { "no signature", controlWith(good).replace("Ed25519", "Other"), "tanda tangan" },
        { "line without key", controlWith(good) + "garbage\n", "baris" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        try {
            parseControlFile(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const UpdateError &error) {
            EXPECT_EQ(error.status, UpdateStatus::Failed);
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.says)))
                << error.message().toStdString();
        }
    }
}

TEST(ControlFileTest, OnlyNamesInsideTheProgramFolderAreSafe)
{
    const struct
    {
        const char *name;
        bool safe;
    } cases[] = {
        { "README.txt", true },
        { "Report/DafVoucher.fr3", true },
        { "a b/c..d", true },
        { "", false },
        { "/etc/passwd", false },
        { "../x", false },
        { "Report/../../x", false },
        { "./x", false },
        { "a//b", false },
        { "Report/", false },
        { "..\\x", false },
        { "C:x", false },
        { "file.txt:stream", false },
        { "a\tb", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSafeUpdatePath(QString::fromLatin1(c.name)), c.safe) << c.name;
}

TEST(ControlFileTest, TheSignatureCoversEverySignedFieldAndSurvivesReformatting)
{
    SignedUpdate update(QVersionNumber({ 2, 0, 0, 1 }));
    update.addFile("README.txt", "hello");
    update.addChange("Perbaikan");
    const ControlFile control = update.signedControl();
    EXPECT_TRUE(verifyControlFile(control));
    QByteArray text = formatControlFile(control);
    text.replace("\n", "\r\n").prepend("; written on Windows\r\n\r\n");
    EXPECT_TRUE(verifyControlFile(parseControlFile(text)))
        << "comments and line ends are not signed";

    const std::pair<const char *, std::function<void(ControlFile &)>> tampers[] = {
        { "version",
            [](ControlFile &c) {
                c.version = QVersionNumber({ 2, 0, 0, 2 });
            } },
        { "date", [](ControlFile &c) { c.date = c.date.addDays(1); } },
        { "change", [](ControlFile &c) { c.changes[0] += '!'; } },
        { "added change", [](ControlFile &c) { c.changes << "x"; } },
        { "size", [](ControlFile &c) { c.files[0].size += 1; } },
        { "hash", [](ControlFile &c) { c.files[0].sha256[0] = char(c.files[0].sha256[0] ^ 1); } },
        { "name", [](ControlFile &c) { c.files[0].name = "korvan-cabang"; } },
        { "application", [](ControlFile &c) { c.application = "other"; } },
        { "signature", [](ControlFile &c) { c.signature[5] = char(c.signature[5] ^ 1); } },
    };
    for (const auto &[what, tamper] : tampers) {
        SCOPED_TRACE(what);
        ControlFile changed = control;
        tamper(changed);
        EXPECT_FALSE(verifyControlFile(changed));
    }

    SignedUpdate otherKey(QVersionNumber({ 2, 0, 0, 1 })); // now trusted instead
    EXPECT_FALSE(verifyControlFile(control)) << "signed by a key the program does not trust";
}

TEST(ControlFileTest, TheBuiltInKeyIsAWholeEd25519PublicKey)
{
    setUpdatePublicKey({});
    EXPECT_EQ(updatePublicKey().size(), 32);
}
