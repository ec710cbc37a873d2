/*
 * Reads, checks and writes the update control file, an INI-like text of Update, Changes, Files and
 * Signature sections. parseControlFile stops at the first bad line or missing field by throwing
 * UpdateError with status Failed. It then runs controlFileProblem over the whole result. The field
 * checks return an empty string when a value is acceptable and a message otherwise, so the parser
 * and the whole-file check share them. signedFields fixes the order of the signed values.
 * canonicalContent renders them as the bytes the signature covers, and formatControlFile renders
 * them as the file itself with the signature appended.
 */
#include "update/ControlFile.h"

#include "update/ShownText.h"
#include "update/UpdateStatus.h"

#include <QRegularExpression>
#include <QSet>

namespace {

constexpr auto DateFormat = "dd/MM/yyyy hh:mm";
// Upper bound on a listed file's size, checked both while parsing and in the whole-file check.
constexpr qint64 LargestFile = qint64(1) << 31;

[[noreturn]] void refuse(int line, const QString &what)
{
    const QString where = line > 0 ? QStringLiteral("baris %1: ").arg(line) : QString();
    throw UpdateError(UpdateStatus::Failed,
        QStringLiteral("Berkas kontrol pembaruan tidak dapat dibaca (%1%2)").arg(where, what));
}

QByteArray fromHex(const QString &text, int bytes, int line, const char *what)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]*$"));
    // The length must be exactly two digits per byte, for example 64 digits for a 32-byte SHA-256.
    // The pattern alone would also accept an empty text.
    if (text.size() != 2 * bytes || !hex.match(text).hasMatch())
        refuse(line, QStringLiteral("%1 harus %2 digit heksadesimal").arg(what).arg(2 * bytes));
    return QByteArray::fromHex(text.toLatin1());
}

// A problem found on `line` ends the reading.
void check(const QString &problem, int line)
{
    if (!problem.isEmpty())
        refuse(line, problem);
}

UpdateFile fileEntry(const QString &value, int line)
{
    // "<size> <sha256> <name>": the name is the rest of the line and may hold blanks.
    const QStringList parts = value.split(QLatin1Char(' '));
    if (parts.size() < 3)
        refuse(line, QStringLiteral("File harus berisi ukuran, SHA-256 dan nama"));
    UpdateFile file;
    bool isNumber = false;
    file.size = parts[0].toLongLong(&isNumber);
    if (!isNumber || file.size < 0 || file.size > LargestFile)
        refuse(line, QStringLiteral("ukuran berkas tidak sah"));
    file.sha256 = fromHex(parts[1], 32, line, "SHA-256");
    file.name = parts.mid(2).join(QLatin1Char(' '));
    check(nameProblem(file.name), line);
    return file;
}

// "<size> <sha256> <name>", the same in the file and in the signed content.
QByteArray fileText(const UpdateFile &file)
{
    // toHex writes lower case, so a hash given in upper case comes out lower case here and in the
    // signed content.
    return QByteArray::number(file.size) + ' ' + file.sha256.toHex() + ' ' + file.name.toUtf8();
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// A name Windows keeps for a device, in any case, also before an extension ("nul.txt").
bool isDeviceName(const QString &part)
{
    // COM and LPT followed by a digit or by a superscript one, two or three. Spaces may come
    // before an extension, so "nul .txt" is refused too.
    static const QRegularExpression device(
        QStringLiteral(
            R"(^(CON|PRN|AUX|NUL|COM[0-9\x{B9}\x{B2}\x{B3}]|LPT[0-9\x{B9}\x{B2}\x{B3}]) *(\..*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(part).hasMatch();
}

} // namespace

QString versionProblem(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\d{1,5}(\.\d{1,5}){0,3}$)"));
    return shape.match(text).hasMatch()
        ? QString()
        : QStringLiteral("versi harus satu sampai empat angka (masing-masing 1-5 digit) "
                         "dipisah titik");
}

QString nameProblem(const QString &name)
{
    // The forward slash is not listed because it separates folders and is split on below.
    static const QString forbidden = QStringLiteral("\\:<>\"|?*");
    if (name.isEmpty())
        return QStringLiteral("nama berkas tidak sah: kosong");
    if (hasControlCharacter(name)
        || std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); }))
        return QStringLiteral("nama berkas tidak sah: memuat karakter yang tidak boleh");
    const QStringList parts = name.split(QLatin1Char('/'));
    // Only the first part is compared, so the refusal applies to names at the top of the program
    // folder.
    if (parts.first().startsWith(QLatin1String(".wupdate"), Qt::CaseInsensitive))
        return QStringLiteral("nama berkas tidak sah: nama berkas pembaruan sendiri");
    for (const QString &part : parts) {
        // An empty part comes from a leading, trailing or doubled slash ("/a", "a/", "a//b").
        // Together with "." and "..", this keeps every name below the program folder.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("nama berkas tidak sah: harus di dalam folder program");
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return QStringLiteral("nama berkas tidak sah: berakhir dengan titik atau spasi");
        if (isDeviceName(part))
            return QStringLiteral("nama berkas tidak sah: nama perangkat Windows");
    }
    return {};
}

QString changeProblem(const QString &text)
{
    if (hasControlCharacter(text))
        return QStringLiteral("teks perubahan memuat karakter kendali");
    // Values are trimmed when read, so text with outer blanks would not read back the same as it
    // was signed.
    if (text != text.trimmed())
        return QStringLiteral("teks perubahan diawali atau diakhiri spasi");
    return {};
}

QString controlFileProblem(const ControlFile &control)
{
    if (control.version.isNull() || !versionProblem(control.version.toString()).isEmpty())
        return QStringLiteral("versi tidak sah");
    if (!control.date.isValid())
        return QStringLiteral("tanggal tidak sah");
    for (const QString &change : control.changes) {
        if (const QString problem = changeProblem(change); !problem.isEmpty())
            return problem;
    }
    if (control.files.isEmpty())
        return QStringLiteral("tidak ada berkas");
    // Both sets hold case-folded names, so "A.dll" and "a.dll" count as the same file.
    QSet<QString> names, folders;
    for (const UpdateFile &file : control.files) {
        if (const QString problem = nameProblem(file.name); !problem.isEmpty())
            return problem;
        if (file.size < 0 || file.size > LargestFile || file.sha256.size() != 32)
            return QStringLiteral("ukuran atau SHA-256 berkas tidak sah");
        const QString folded = file.name.toCaseFolded();
        if (names.contains(folded) || folders.contains(folded))
            return QStringLiteral("berkas disebut dua kali atau juga sebagai folder");
        names.insert(folded);
        // Traced: "bin/x/a.dll" adds the folders "bin" and "bin/x".
        for (qsizetype slash = folded.indexOf(QLatin1Char('/')); slash >= 0;
             slash = folded.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(folded.left(slash));
    }
    // Catches a file listed before another file inside a folder of the same name ("bin", then
    // "bin/a.dll"); the loop above only catches the reverse order.
    for (const QString &folder : std::as_const(folders)) {
        if (names.contains(folder))
            return QStringLiteral("berkas disebut dua kali atau juga sebagai folder");
    }
    return {};
}

ControlFile parseControlFile(const QByteArray &text)
{
    ControlFile control;
    bool hasVersion = false, hasDate = false, hasSignature = false;
    QString section;
    // A carriage return from CRLF line ends is removed by the trim below.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int line = i + 1;
        const QString content = QString::fromUtf8(lines[i]).trimmed();
        if (content.isEmpty() || content.startsWith(QLatin1Char(';'))
            || content.startsWith(QLatin1Char('#')))
            continue;
        if (content.startsWith(QLatin1Char('[')) && content.endsWith(QLatin1Char(']'))) {
            section = content.mid(1, content.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = content.indexOf(QLatin1Char('='));
        // Covers both a line with no '=' (index -1) and a line with an empty key (index 0).
        if (equals <= 0)
            refuse(line, QStringLiteral("baris tanpa kunci=nilai"));
        const QString key = content.left(equals).trimmed();
        const QString value = content.mid(equals + 1).trimmed();
        // Section and key are matched case-sensitively. A repeated Version, Date, Application or
        // Ed25519 overwrites the earlier value, while Change and File lines accumulate.
        const QString where = section + QLatin1Char('/') + key;
        if (where == QLatin1String("Update/Application")) {
            control.application = value;
        } else if (where == QLatin1String("Update/Version")) {
            check(versionProblem(value), line);
            control.version = QVersionNumber::fromString(value);
            hasVersion = true;
        } else if (where == QLatin1String("Update/Date")) {
            control.date = QDateTime::fromString(value, QString::fromLatin1(DateFormat));
            if (!control.date.isValid())
                refuse(line, QStringLiteral("tanggal harus berbentuk dd/mm/yyyy hh:nn"));
            hasDate = true;
        } else if (where == QLatin1String("Changes/Change")) {
            check(changeProblem(value), line);
            control.changes << value;
        } else if (where == QLatin1String("Files/File")) {
            control.files << fileEntry(value, line);
        } else if (where == QLatin1String("Signature/Ed25519")) {
            control.signature = fromHex(value, 64, line, "Tanda tangan");
            hasSignature = true;
        }
        // Other keys are not signed, so nothing reads them.
    }
    if (!hasVersion || !hasDate)
        refuse(0, QStringLiteral("Version atau Date tidak ada"));
    if (!hasSignature)
        refuse(0, QStringLiteral("tanda tangan tidak ada"));
    // Line-by-line checks cannot see repeated names, files that clash with folders or an empty
    // file list, so the whole result is checked here.
    check(controlFileProblem(control), 0);
    return control;
}

namespace {

// The signed fields in their order, as the file holds them: section, key, value.
struct Field
{
    const char *section;
    const char *key;
    QByteArray value;
};

QList<Field> signedFields(const ControlFile &control)
{
    // Fixed order: application, version, date, then changes and files in the order the file holds
    // them.
    QList<Field> fields {
        { "Update", "Application", control.application.toUtf8() },
        { "Update", "Version", control.version.toString().toUtf8() },
        { "Update", "Date", control.date.toString(QString::fromLatin1(DateFormat)).toUtf8() },
    };
    for (const QString &change : control.changes)
        fields.append({ "Changes", "Change", change.toUtf8() });
    for (const UpdateFile &file : control.files)
        fields.append({ "Files", "File", fileText(file) });
    return fields;
}

} // namespace

QByteArray canonicalContent(const ControlFile &control)
{
    // The signed bytes carry no section headers and use lower-case keys, so only the keys, the
    // values and their order decide the signature.
    QByteArray text = "korvan-update 1\n";
    for (const Field &field : signedFields(control))
        text += QByteArray(field.key).toLower() + '=' + field.value + '\n';
    return text;
}

QByteArray formatControlFile(const ControlFile &control)
{
    // The parser skips lines starting with ';', so this header never reaches the signed fields.
    QByteArray text = "; Korvan update control file: see docs/update-control-file.md\n";
    QByteArray section;
    for (const Field &field : signedFields(control)) {
        if (section != field.section) {
            // A blank line goes before every section except the first.
            text += (section.isEmpty() ? "[" : "\n[") + QByteArray(field.section) + "]\n";
            section = field.section;
        }
        text += QByteArray(field.key) + '=' + field.value + '\n';
    }
    // The signature is written outside signedFields, so it is never part of the content it signs.
    text += "\n[Signature]\nEd25519=" + control.signature.toHex() + '\n';
    return text;
}
