// korvan-update-sign: writes a signed update control file for the files of a folder. The private
// key (a 32-byte Ed25519 seed in hex) stays with this tool; the client only knows the public key.
#include "update/ControlFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <cstdio>

namespace {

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
    "      Writes a new random private key. Keep it out of the client and out of version "
    "control.\n";

struct KeyPair
{
    QByteArray publicKey { crypto_sign_PUBLICKEYBYTES, '\0' };
    QByteArray secretKey { crypto_sign_SECRETKEYBYTES, '\0' };
};

int fail(const QString &message)
{
    std::fprintf(stderr, "korvan-update-sign: %s\n", qPrintable(message));
    return 1;
}

std::optional<KeyPair> keysFrom(const QString &seedFile)
{
    QFile file(seedFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray seed = QByteArray::fromHex(file.readAll().trimmed());
    if (seed.size() != crypto_sign_SEEDBYTES)
        return std::nullopt;
    KeyPair keys;
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(keys.publicKey.data()),
        reinterpret_cast<unsigned char *>(keys.secretKey.data()),
        reinterpret_cast<const unsigned char *>(seed.constData()));
    return keys;
}

bool writeOut(const QString &path, const QByteArray &text)
{
    if (path.isEmpty())
        return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium does not start"));
    QStringList args = app.arguments().mid(1);
    QString seedFile, from, out, newSeed;
    bool printPublicKey = false;
    ControlFile control;
    control.application = QString::fromLatin1(UpdateApplication);
    control.date = QDateTime::currentDateTime();
    QStringList names;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        const auto value = [&]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (arg == QLatin1String("--seed"))
            seedFile = value();
        else if (arg == QLatin1String("--new-seed"))
            newSeed = value();
        else if (arg == QLatin1String("--public-key"))
            printPublicKey = true;
        else if (arg == QLatin1String("--version"))
            control.version = QVersionNumber::fromString(value());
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

    if (!newSeed.isEmpty()) {
        QByteArray seed(crypto_sign_SEEDBYTES, '\0');
        randombytes_buf(seed.data(), size_t(seed.size()));
        return writeOut(newSeed, seed.toHex() + '\n')
            ? 0
            : fail(QStringLiteral("cannot write ") + newSeed);
    }
    const auto keys = keysFrom(seedFile);
    if (!keys)
        return fail(QStringLiteral("no 64-digit hex seed in \"%1\"\n%2")
                        .arg(seedFile, QString::fromLatin1(usage)));
    if (printPublicKey) {
        std::printf("%s\n", keys->publicKey.toHex().constData());
        return 0;
    }
    if (control.version.isNull() || !control.date.isValid() || from.isEmpty() || names.isEmpty())
        return fail(QString::fromLatin1(usage));

    for (const QString &name : names) {
        if (!isSafeUpdatePath(name))
            return fail(QStringLiteral("\"%1\" is not a path inside the program folder").arg(name));
        QFile file(QDir(from).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        control.files.append({ name, file.size(), hash.result() });
    }
    const QByteArray message = canonicalContent(control);
    control.signature.resize(crypto_sign_BYTES);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(control.signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
        reinterpret_cast<const unsigned char *>(keys->secretKey.constData()));
    return writeOut(out, formatControlFile(control)) ? 0
                                                     : fail(QStringLiteral("cannot write ") + out);
}
