/*
 * Builds a signed update for tests. The constructor makes a libsodium signing key pair and has the
 * program trust its public key until the destructor restores the key trusted before. addFile()
 * records each file's size and SHA-256 in the control file, and signedControl() signs the
 * canonical content of a copy. serveOn() puts the control file and every file on the fake server
 * at raw targets matching their percent-encoded URLs.
 */
#include "SignedUpdate.h"

#include "update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QUrl>

#include <sodium.h>

#include <stdexcept>

SignedUpdate::SignedUpdate(const QVersionNumber &version)
    : m_trustedBefore(updatePublicKey())
{
    // sodium_init() answers below 0 only on failure; 1 means it had already started.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium does not start");
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
        reinterpret_cast<unsigned char *>(m_secretKey.data()));
    setUpdatePublicKey(publicKey);
    m_control.application = QString::fromLatin1(UpdateApplication);
    m_control.version = version;
    m_control.date = QDateTime(QDate(2025, 12, 1), QTime(8, 30));
}

SignedUpdate::~SignedUpdate()
{
    setUpdatePublicKey(m_trustedBefore);
}

void SignedUpdate::addFile(const QString &name, const QByteArray &content)
{
    // Adding the same name twice lists it twice in the control file, while the contents keep only
    // the last.
    m_control.files.append(
        { name, content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256) });
    m_contents[name] = content;
}

ControlFile SignedUpdate::signedControl() const
{
    // The signature goes on a copy, so the stored control stays unsigned and later changes are
    // signed afresh.
    ControlFile control = m_control;
    const QByteArray message = canonicalContent(control);
    control.signature.resize(crypto_sign_BYTES);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(control.signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
        reinterpret_cast<const unsigned char *>(m_secretKey.constData()));
    return control;
}

std::string SignedUpdate::controlTarget()
{
    return "/download/UPDATE_APP/" + std::string(ControlFileName);
}

std::string SignedUpdate::fileTarget(const QString &name)
{
    QStringList parts;
    // Each path part is percent-encoded but the slashes stay, matching FakeServer's raw targets:
    // "sub dir/a.exe" becomes /download/UPDATE_APP/sub%20dir/a.exe.
    for (const QString &part : name.split(QLatin1Char('/')))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return "/download/UPDATE_APP/" + parts.join(QLatin1Char('/')).toStdString();
}

void SignedUpdate::serveOn(FakeServer &server) const
{
    server.reply(controlTarget(), controlText().toStdString(), 200, "text/plain");
    for (const auto &[name, content] : m_contents)
        server.reply(fileTarget(name), content.toStdString(), 200, "application/octet-stream");
}
