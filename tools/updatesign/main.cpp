// korvan-update-sign: writes a signed update control file for the files of a folder. The private
// key (a 32-byte Ed25519 seed in hex) stays with this tool; the client only knows the public key.
// What it signs passes the client's own checks first, and what it writes is read back through the
// client's parser, so a control file it writes is one every client accepts.
#include "UpdateKey.h"

#include "update/ControlFile.h"
#include "update/ShownText.h"
#include "update/UpdateStatus.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Printed after an unknown option, an unreadable seed or a missing required argument; --new-seed
// needs nothing else, and --public-key needs only --seed.
constexpr const char *usage =
    "Usage:\n"
    "  korvan-update-sign --seed FILE --version A.B.C.D --from FOLDER [--date \"dd/mm/yyyy "
    "hh:nn\"]\n"
    "                     [--change TEXT]... [--out FILE] NAME...\n"
    "      Signs a control file offering the files NAME (paths relative to FOLDER, "
    "\"/\"-separated)\n"
    "      and writes it to FILE (standard output by default).\n"
    "  korvan-update-sign --seed FILE --public-key\n"
    "      Prints the public key to build the client with (-DKORVAN_UPDATE_PUBLIC_KEY=...).\n"
    "  korvan-update-sign --new-seed FILE\n"
    "      Writes a new random private key, readable by its owner only; an existing file is\n"
    "      never overwritten. Keep it out of the client and out of version control.\n";

// Reports to standard error and returns 1, so each check can end main with return fail(...).
int fail(const QString &message)
{
    std::fprintf(stderr, "korvan-update-sign: %s\n", qPrintable(message));
    return 1;
}

// An empty path means standard output. QSaveFile writes to a temporary file and replaces FILE only
// on commit, so a failed write leaves an existing FILE as it was.
bool writeOut(const QString &path, const QByteArray &text)
{
    if (path.isEmpty())
        return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// A detached Ed25519 signature of crypto_sign_BYTES bytes over the control file's canonical
// content, made with the secret key derived from the seed.
QByteArray signature(const ControlFile &control, const updatekey::KeyPair &keys)
{
    const QByteArray message = canonicalContent(control);
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
        keys.secretKey.data());
    return signature;
}

// The problem a client would have with `text`, read back through the client's parser.
QString readBackProblem(const QByteArray &text, const ControlFile &signedControl)
{
    try {
        // The parser reports a file it refuses by throwing UpdateError, whose message becomes the
        // problem; an empty result means no problem.
        const ControlFile read = parseControlFile(text);
        // Both the content and the signature bytes must come through formatting and parsing
        // unchanged.
        if (canonicalContent(read) != canonicalContent(signedControl)
            || read.signature != signedControl.signature)
            return QStringLiteral("the control file reads back differently from what was signed");
    } catch (const UpdateError &error) {
        return error.message();
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium does not start"));
    QStringList args = app.arguments().mid(1);
    QString seedFile, from, out, newSeed, version;
    bool printPublicKey = false;
    ControlFile control;
    control.application = QString::fromLatin1(UpdateApplication);
    control.date = QDateTime::currentDateTime();
    // Truncated to the minute, the precision --date gives, dropping seconds and milliseconds.
    control.date.setTime(QTime(control.date.time().hour(), control.date.time().minute()));
    QStringList names;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // Takes the next argument; an option given last gets an empty value, which later checks
        // reject: an empty --date, for one, gives an invalid date and the usage. A repeated option
        // keeps its last value, except --change, which collects them all.
        const auto value = [&]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (arg == QLatin1String("--seed"))
            seedFile = value();
        else if (arg == QLatin1String("--new-seed"))
            newSeed = value();
        else if (arg == QLatin1String("--public-key"))
            printPublicKey = true;
        else if (arg == QLatin1String("--version"))
            version = value();
        else if (arg == QLatin1String("--date"))
            control.date = QDateTime::fromString(value(), QStringLiteral("dd/MM/yyyy hh:mm"));
        else if (arg == QLatin1String("--change"))
            control.changes << value();
        else if (arg == QLatin1String("--from"))
            from = value();
        else if (arg == QLatin1String("--out"))
            out = value();
        else if (arg.startsWith(QLatin1String("--")))
            return fail(
                QStringLiteral("unknown option %1\n%2").arg(arg, QString::fromLatin1(usage)));
        else
            names << arg;
    }

    // --new-seed wins over every other option and ignores them; it writes the key and stops.
    if (!newSeed.isEmpty()) {
        const std::string why = updatekey::writeNewSeed(newSeed.toStdU16String());
        return why.empty() ? 0
                           : fail(QStringLiteral("cannot write the new key %1: %2")
                                      .arg(newSeed, QString::fromLocal8Bit(why)));
    }
    // Without --seed the path is empty and no seed is read, which also ends in the usage.
    const auto seed = updatekey::readSeed(seedFile.toStdU16String());
    if (!seed)
        return fail(QStringLiteral("no 64-digit hex seed in \"%1\"\n%2")
                        .arg(seedFile, QString::fromLatin1(usage)));
    const updatekey::KeyPair keys = updatekey::keyPairOf(*seed);
    if (printPublicKey) {
        std::printf("%s\n", updatekey::hex(keys.publicKey.data(), keys.publicKey.size()).c_str());
        return 0;
    }
    // Checked after the seed, so a bad key is reported before missing arguments.
    if (version.isEmpty() || !control.date.isValid() || from.isEmpty() || names.isEmpty())
        return fail(QString::fromLatin1(usage));
    // The text is checked by the client's rule before QVersionNumber parses it, so only a form the
    // client accepts is parsed.
    if (const QString problem = versionProblem(version); !problem.isEmpty())
        return fail(QStringLiteral("--version %1: %2").arg(version, problem));
    control.version = QVersionNumber::fromString(version);
    for (const QString &change : std::as_const(control.changes)) {
        if (const QString problem = changeProblem(change); !problem.isEmpty())
            return fail(QStringLiteral("--change \"%1\": %2")
                            .arg(withoutControlCharacters(change), problem));
    }

    // Each name passes the client's name check before it is joined to FROM; the first bad or
    // unreadable name stops the tool before anything is written.
    for (const QString &name : names) {
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            return fail(QStringLiteral("\"%1\": %2").arg(withoutControlCharacters(name), problem));
        QFile file(QDir(from).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Hashes the file with SHA-256 by reading it to its end; the name, size and digest go into
        // the control's file list.
        hash.addData(&file);
        control.files.append({ name, file.size(), hash.result() });
    }
    // The whole control file, files included, meets the client's checks before it is signed.
    if (const QString problem = controlFileProblem(control); !problem.isEmpty())
        return fail(problem);
    // Signed only after every field checked above is set.
    control.signature = signature(control, keys);
    const QByteArray text = formatControlFile(control);
    // Read back before anything is written, so a file the parser refuses never reaches FILE or
    // standard output.
    if (const QString problem = readBackProblem(text, control); !problem.isEmpty())
        return fail(QStringLiteral("a client would refuse this control file: ") + problem);
    return writeOut(out, text) ? 0 : fail(QStringLiteral("cannot write ") + out);
}
