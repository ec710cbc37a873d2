/*
 * Maps a Qt network error code to an Indonesian reason and prefixes it with the server's
 * authority. The user sees which server failed and why, without Qt's English text.
 */
#include "net/NetworkErrors.h"

namespace {

QString reason(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    // Codes that mean the same to the user share one text. Any unlisted code falls to the default,
    // which shows its number so it can still be looked up.
    switch (error) {
    case E::ConnectionRefusedError:
        return QStringLiteral("koneksi ditolak, tidak ada layanan server di alamat itu");
    case E::RemoteHostClosedError:
        return QStringLiteral("server menutup koneksi sebelum menjawab");
    case E::HostNotFoundError:
        return QStringLiteral("alamat server tidak ditemukan");
    case E::SslHandshakeFailedError:
        return QStringLiteral("koneksi aman tidak dapat dibuat");
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return QStringLiteral("jaringan terputus");
    case E::ProxyConnectionRefusedError:
        return QStringLiteral("proxy menolak koneksi");
    case E::ProxyConnectionClosedError:
        return QStringLiteral("proxy menutup koneksi");
    case E::ProxyNotFoundError:
        return QStringLiteral("proxy tidak ditemukan");
    case E::ProxyTimeoutError:
        return QStringLiteral("proxy tidak menjawab");
    case E::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy meminta nama pengguna dan kata sandi");
    case E::ProtocolFailure:
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
        return QStringLiteral("jawaban server tidak sesuai protokol HTTP");
    default:
        return QStringLiteral("galat jaringan nomor %1").arg(int(error));
    }
}

} // namespace

QString networkErrorText(QNetworkReply::NetworkError error, const QString &server)
{
    // The two-argument arg fills %1 with the server and %2 with the reason in one pass, so a %
    // sign inside the server text is not substituted again.
    return QStringLiteral("Tidak dapat terhubung ke server %1: %2").arg(server, reason(error));
}
