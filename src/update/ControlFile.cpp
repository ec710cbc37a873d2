#include "update/ControlFile.h"

#include "update/UpdateStatus.h"

#include <QRegularExpression>

namespace {

constexpr auto DateFormat = "dd/MM/yyyy hh:mm";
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
    if (text.size() != 2 * bytes || !hex.match(text).hasMatch())
        refuse(line, QStringLiteral("%1 harus %2 digit heksadesimal").arg(what).arg(2 * bytes));
    return QByteArray::fromHex(text.toLatin1());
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
    if (!isSafeUpdatePath(file.name))
        refuse(line, QStringLiteral("nama berkas tidak sah: %1").arg(file.name));
    return file;
}

QVersionNumber versionOf(const QString &text, int line)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\d{1,5}(\.\d{1,5}){0,3}$)"));
    if (!shape.match(text).hasMatch())
        refuse(line, QStringLiteral("versi tidak sah: %1").arg(text));
    return QVersionNumber::fromString(text);
}

// "<size> <sha256> <name>", the same in the file and in the signed content.
QByteArray fileText(const UpdateFile &file)
{
    return QByteArray::number(file.size) + ' ' + file.sha256.toHex() + ' ' + file.name.toUtf8();
}

} // namespace

bool isSafeUpdatePath(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
    }
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString &part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

ControlFile parseControlFile(const QByteArray &text)
{
    ControlFile control;
    bool hasVersion = false, hasDate = false, hasSignature = false;
    QString section;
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
        if (equals <= 0)
            refuse(line, QStringLiteral("baris tanpa kunci=nilai"));
        const QString key = content.left(equals).trimmed();
        const QString value = content.mid(equals + 1).trimmed();
        const QString where = section + QLatin1Char('/') + key;
        if (where == QLatin1String("Update/Application")) {
            control.application = value;
        } else if (where == QLatin1String("Update/Version")) {
            control.version = versionOf(value, line);
            hasVersion = true;
        } else if (where == QLatin1String("Update/Date")) {
            control.date = QDateTime::fromString(value, QString::fromLatin1(DateFormat));
            if (!control.date.isValid())
                refuse(line, QStringLiteral("tanggal harus berbentuk dd/mm/yyyy hh:nn"));
            hasDate = true;
        } else if (where == QLatin1String("Changes/Change")) {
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
    if (control.files.isEmpty())
        refuse(0, QStringLiteral("tidak ada berkas"));
    if (!hasSignature)
        refuse(0, QStringLiteral("tanda tangan tidak ada"));
    for (qsizetype i = 0; i < control.files.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (control.files[i].name.compare(control.files[j].name, Qt::CaseInsensitive) == 0)
                refuse(0, QStringLiteral("berkas %1 disebut dua kali").arg(control.files[i].name));
        }
    }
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
    QByteArray text = "korvan-update 1\n";
    for (const Field &field : signedFields(control))
        text += QByteArray(field.key).toLower() + '=' + field.value + '\n';
    return text;
}

QByteArray formatControlFile(const ControlFile &control)
{
    QByteArray text = "; Korvan update control file: see docs/update-control-file.md\n";
    QByteArray section;
    for (const Field &field : signedFields(control)) {
        if (section != field.section) {
            text += (section.isEmpty() ? "[" : "\n[") + QByteArray(field.section) + "]\n";
            section = field.section;
        }
        text += QByteArray(field.key) + '=' + field.value + '\n';
    }
    text += "\n[Signature]\nEd25519=" + control.signature.toHex() + '\n';
    return text;
}
