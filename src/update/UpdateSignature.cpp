/*
 * Provides the trusted Ed25519 public key, which is the built-in hex value unless an override is
 * set, and checks a control file's detached signature over its canonical content with libsodium.
 */
#include "update/UpdateSignature.h"

#include "update/ControlFile.h"

#include <sodium.h>

namespace {

std::optional<QByteArray> &keyOverride()
{
    // Shared by the whole process; setUpdatePublicKey(nullopt) empties it, so the built-in key is
    // used again.
    static std::optional<QByteArray> key;
    return key;
}

} // namespace

QByteArray updatePublicKey()
{
    return keyOverride().value_or(QByteArray::fromHex(KORVAN_UPDATE_PUBLIC_KEY));
}

void setUpdatePublicKey(const std::optional<QByteArray> &key)
{
    keyOverride() = key;
}

bool hasUpdatePublicKey()
{
    return updatePublicKey().size() == crypto_sign_PUBLICKEYBYTES;
}

bool verifyControlFile(const ControlFile &control)
{
    const QByteArray key = updatePublicKey();
    // A key of the wrong length, as in a build without one, refuses every control file, and so
    // does a failed sodium_init or a signature that is not crypto_sign_BYTES long.
    if (sodium_init() < 0 || !hasUpdatePublicKey() || control.signature.size() != crypto_sign_BYTES)
        return false;
    const QByteArray message = canonicalContent(control);
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(control.signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               quint64(message.size()), reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}
