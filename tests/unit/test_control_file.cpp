// The update control file: what parses, what is refused, and what the signature covers.
#include "SignedUpdate.h"

#include "update/ControlFile.h"
#include "update/UpdateSignature.h"
#include "update/UpdateStatus.h"

#include <gtest/gtest.h>

namespace {

// 64 hex digits, which decode to the 32 bytes of a SHA-256.
const QByteArray Sha = QByteArray(64, 'a');

// The text mixes CRLF and LF ends and has a comment, two changes and a signature of 128 zero
// digits; tests vary the files section and the Version and Date lines.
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
    // The second file has size 0 and a blank inside its name.
    const ControlFile control = parseControlFile(
        controlWith("File=12 " + Sha + " README.txt\nFile=0 " + Sha + " Report/Daf Voucher.fr3\n"));
    EXPECT_EQ(control.application, "korvan-cabang");
    EXPECT_EQ(control.version, QVersionNumber({ 1, 2, 3, 4 }));
    // The date is read day first: 05/07/2025 is 5 July.
    EXPECT_EQ(control.date, QDateTime(QDate(2025, 7, 5), QTime(14, 30)));
    EXPECT_EQ(control.changes, (QStringList { "Satu", "Dua" }));
    ASSERT_EQ(control.files.size(), 2);
    EXPECT_EQ(control.files[0].size, 12);
    EXPECT_EQ(control.files[0].sha256, QByteArray::fromHex(Sha));
    EXPECT_EQ(control.files[1].name, "Report/Daf Voucher.fr3") << "a name may hold blanks";
    // The 128 zero digits decode to 64 zero bytes.
    EXPECT_EQ(control.signature, QByteArray(64, '\0'));
}

TEST(ControlFileTest, BrokenFilesAreRefusedWithWhatIsWrong)
{
    const QByteArray good = "File=1 " + Sha + " a.txt\n";
    // Each case names the fragment its error message must hold.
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
    // Parsing must throw UpdateError with status Failed; getting past the parse is itself a
    // failure.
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
    // Safe names are relative and slash-separated with no empty, "." or ".." component, no
    // backslash, colon or tab; ".." inside a component, as "c..d", is allowed.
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
    // CRLF ends and an added comment must still verify, so the signature covers the parsed fields,
    // not the raw bytes.
    text.replace("\n", "\r\n").prepend("; written on Windows\r\n\r\n");
    EXPECT_TRUE(verifyControlFile(parseControlFile(text)))
        << "comments and line ends are not signed";

    // Each tamper changes one field of a copy of the signed control; every one must break
    // verification.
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

TEST(ControlFileTest, TheBuiltInKeyIsTheBuildsOwnOrNone)
{
    setUpdatePublicKey({});
    // The key after the reset must equal KORVAN_BUILT_IN_UPDATE_KEY in hex and counts as present
    // only when that setting is non-empty.
    EXPECT_EQ(updatePublicKey().toHex(), QByteArray(KORVAN_BUILT_IN_UPDATE_KEY));
    EXPECT_EQ(hasUpdatePublicKey(), !QByteArray(KORVAN_BUILT_IN_UPDATE_KEY).isEmpty());
}

TEST(ControlFileTest, ABuildWithoutAKeyTrustsNoSignature)
{
    SignedUpdate update(QVersionNumber({ 2, 0, 0, 1 }));
    // A script named like the program, signed with a key that is then withdrawn.
    update.addFile("korvan-cabang", "#!/bin/sh\necho owned\n");
    const ControlFile control = update.signedControl();
    ASSERT_TRUE(verifyControlFile(control));
    setUpdatePublicKey(QByteArray()); // as a build configured without a key
    EXPECT_FALSE(hasUpdatePublicKey());
    EXPECT_FALSE(verifyControlFile(control)) << "signed with a key the build was not made with";
}

TEST(ControlFileTest, NamesWindowsCannotHoldAreRefusedOnEveryPlatform)
{
    // Windows device names in any component or with an extension, trailing dots or blanks,
    // reserved characters, control and escape bytes, and names starting with .wupdate in any case
    // are all refused.
    for (const char *name : { "CON", "con.txt", "Report/LPT1", "COM9.fr3", "nul .txt", "aux.tar.gz",
             "PRN", "a.", "Report./x", "a ", "a:b", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b",
             "a\x7f", "a\x1b[2J", ".wupdate-journal", ".WUPDATE-backup-1/x" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isSafeUpdatePath(QString::fromLatin1(name)));
        if (QByteArray(name).endsWith(' '))
            continue; // the reader trims its lines: only the signing tool sees this one
        try {
            parseControlFile(controlWith("File=1 " + Sha + " " + name + "\n"));
            ADD_FAILURE() << "accepted";
        } catch (const UpdateError &error) {
            // The refused name comes from unsigned text, so the message must not repeat it.
            EXPECT_FALSE(error.message().contains(QString::fromLatin1(name)))
                << "unsigned text repeated: " << error.message().toStdString();
        }
    }
    // A device name counts only as a whole stem: CONSOLE, COM10, LPT and con-1 pass, as does a
    // leading blank.
    for (const char *name : { "CONSOLE.txt", "Report/COM10", "LPT.fr3", " a", "a.b", "x/con-1" })
        EXPECT_TRUE(isSafeUpdatePath(QString::fromLatin1(name))) << name;
}

TEST(ControlFileTest, AChangeTextWithAControlCharacterIsRefusedWithoutRepeatingIt)
{
    for (const char *change : { "Baik\r01/01/2025 00:00:00 [status 1] Versi 9 terpasang",
             "Baik\x1b]0;x\x07", "Baik\xc2\x85lagi", "Baik\xe2\x80\xaekiri" }) {
        SCOPED_TRACE(change);
        QByteArray text = controlWith("File=1 " + Sha + " a.txt\n");
        text.replace("Change=Dua", "Change=" + QByteArray(change));
        try {
            parseControlFile(text);
            ADD_FAILURE() << "accepted";
        } catch (const UpdateError &error) {
            // The error gives the line number but none of the change text.
            EXPECT_TRUE(error.message().contains("baris 8")) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains("Baik")) << error.message().toStdString();
        }
    }
}

TEST(ControlFileTest, NoNameIsBothAFileAndAFolder)
{
    // A name that is also a folder of another entry is refused in either order and without regard
    // to case.
    EXPECT_THROW(parseControlFile(
                     controlWith("File=1 " + Sha + " Report\nFile=1 " + Sha + " report/a.fr3\n")),
        UpdateError);
    EXPECT_THROW(parseControlFile(
                     controlWith("File=1 " + Sha + " Report/a.fr3\nFile=1 " + Sha + " REPORT\n")),
        UpdateError);
}
