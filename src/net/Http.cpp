#include "net/Http.h"

#include "net/Errors.h"
#include "net/NetworkErrors.h"
#include "net/ReplyReader.h"
#include "net/TextCodec.h"
#include "net/Wait.h"
#include "net/WaitCursor.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>

namespace {

std::chrono::milliseconds timeoutOfRequests { 30000 };

// Far above the largest list (100,000 promoters are 30 MB), far below what brings a branch
// office's machine to its knees.
qint64 limitOfReplies = qint64(256) << 20;

QNetworkAccessManager &manager()
{
    // One for the application keeps connections alive between the calls of a screen; it goes
    // with the application object, before Qt shuts down.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

struct HttpReply
{
    QByteArray body;
    QByteArray contentType;
    // Set when the body was cut short after a success status; `body` holds what arrived.
    std::optional<HttpError> cut;

    // The reply for everyone but list reading: a cut body is an error, never a success, and the
    // request it answers may have been carried out.
    HttpReply &&whole() &&
    {
        if (cut)
            throw AnswerLostError(cut->message());
        return std::move(*this);
    }
};

bool isSuccess(const QVariant &status)
{
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

// The body broke off after a success status.
HttpError cutShort(QNetworkReply &reply, qsizetype received)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return HttpError(announced.isValid()
            ? QStringLiteral("Server menutup koneksi setelah %1 dari %2 byte")
                  .arg(received)
                  .arg(announced.toLongLong())
            : QStringLiteral("Server menutup koneksi setelah %1 byte").arg(received));
}

// Now and then Qt ends a body that broke off as if it were whole; the announced length tells.
// (Qt drops that header when it unpacks a compressed body.)
std::optional<HttpError> shortOfAnnounced(QNetworkReply &reply, qsizetype received)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && received < announced.toLongLong())
        return cutShort(reply, received);
    return std::nullopt;
}

// Moves the body out of the reply as it arrives, into one buffer sized from the announced length:
// a big list is then copied once, while the transfer runs, instead of being gathered from the
// reply's pieces into a second buffer of its size at the end. It stops the reply one byte past the
// limit, however much a compressed body promises, so memory stays near the limit.
class BodyCollector
{
public:
    explicit BodyCollector(QByteArray &body)
        : m_body(body)
    {
    }

    // The reply must go before this collector does.
    void follow(QNetworkReply &reply)
    {
        QObject::connect(
            &reply, &QNetworkReply::metaDataChanged, [this, &reply] { reserveAnnounced(reply); });
        QObject::connect(&reply, &QNetworkReply::readyRead, [this, &reply] { take(reply); });
    }

    void take(QNetworkReply &reply)
    {
        const qint64 available =
            std::min(reply.bytesAvailable(), limitOfReplies + 1 - m_body.size());
        if (available <= 0 || m_tooLarge)
            return;
        const qsizetype had = m_body.size();
        m_body.resize(had + available);
        const qint64 read = reply.read(m_body.data() + had, available);
        m_body.resize(had + std::max<qint64>(read, 0));
        if (m_body.size() > limitOfReplies) {
            m_tooLarge = true;
            m_body = QByteArray();
            reply.abort();
        }
    }

    bool tooLarge() const { return m_tooLarge; }

private:
    void reserveAnnounced(QNetworkReply &reply)
    {
        // The announced length is only a hint: a server that announces more than any reply may
        // be gets its body the ordinary way, as it arrives, up to the limit.
        const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > m_body.capacity() && announced <= limitOfReplies)
            m_body.reserve(qsizetype(announced));
    }

    QByteArray &m_body;
    bool m_tooLarge = false;
};

// One request while it waits: what the wait window shows and stops.
class Exchange final : public PendingRequest
{
public:
    explicit Exchange(const QByteArray &body)
        : m_body(body)
    {
        m_clock.start();
    }

    // The reply must go before this exchange does.
    void follow(QNetworkReply &reply)
    {
        m_reply = &reply;
        QObject::connect(&reply, &QNetworkReply::requestSent, [this] { m_sent = true; });
    }

    qint64 bytesReceived() const override { return m_body.size(); }
    std::chrono::milliseconds waited() const override
    {
        return std::chrono::milliseconds(m_clock.elapsed());
    }
    void cancel() override
    {
        // A Batal that comes with the answer is too late to stop it.
        if (m_reply->isFinished())
            return;
        m_cancelled = true;
        m_reply->abort();
    }

    bool cancelled() const { return m_cancelled; }
    // The request went out and the server did not refuse it with an error status: whether it
    // was carried out is not known.
    bool answerLost() const
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return m_sent && (!status.isValid() || isSuccess(status));
    }

private:
    const QByteArray &m_body;
    QNetworkReply *m_reply = nullptr;
    QElapsedTimer m_clock;
    bool m_sent = false;
    bool m_cancelled = false;
};

// Qt stopped unpacking a compressed body after a success status: it unpacked to more than 40 times
// its size past the threshold (a gzip bomb), or it is broken. Qt says which only in English.
bool unpackingFailed(const QNetworkReply &reply)
{
    return isSuccess(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute))
        && !reply.rawHeader(QByteArrayLiteral("Content-Encoding")).isEmpty()
        && (reply.error() == QNetworkReply::UnknownContentError
            || reply.error() == QNetworkReply::ProtocolFailure);
}

HttpError failure(QNetworkReply &reply, const QUrl &url, const Exchange &exchange,
    const BodyCollector &body, qsizetype received)
{
    const QString server = url.authority();
    if (body.tooLarge()) {
        return HttpError(QStringLiteral("Jawaban server terlalu besar (lebih dari %1 MB): "
                                        "koneksi ke server %2 diputus")
                             .arg(limitOfReplies >> 20)
                             .arg(server));
    }
    if (unpackingFailed(reply)) {
        return HttpError(QStringLiteral("Jawaban server terlalu besar atau rusak: isinya yang "
                                        "dikompresi melewati %1 MB atau tidak dapat dibuka; "
                                        "koneksi ke server %2 diputus")
                             .arg(limitOfReplies >> 20)
                             .arg(server));
    }
    if (exchange.cancelled())
        return HttpError(QStringLiteral("Menunggu jawaban server %1 dibatalkan").arg(server));
    if (reply.error() == QNetworkReply::OperationCanceledError
        || reply.error() == QNetworkReply::TimeoutError) {
        return HttpError(QStringLiteral("Server %1 tidak menjawab dalam %2 detik")
                             .arg(server)
                             .arg(timeoutOfRequests.count() / 1000.0));
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isSuccess(status))
        return cutShort(reply, received);
    if (status.isValid()) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return HttpError(
            QStringLiteral("HTTP/1.1 %1 %2").arg(status.toInt()).arg(reason).trimmed());
    }
    return HttpError(networkErrorText(reply.error(), server));
}

HttpReply send(const QString &aURL, const QByteArray *postBody)
{
    const QUrl url(aURL);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeoutOfRequests.count()));
    // Qt refuses a compressed body that unpacks to more than 40 times its size past this
    // threshold; at the limit, it stops a gzip bomb before unpacking all of it.
    request.setDecompressedSafetyCheckThreshold(limitOfReplies);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (postBody) {
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    }

    WaitCursor wait;
    HttpReply result;
    BodyCollector body(result.body);
    Exchange exchange(result.body);
    std::unique_ptr<QNetworkReply> reply(
        postBody ? manager().post(request, *postBody) : manager().get(request));
    // Without a bound, Qt's network thread reads a fast server's body into memory as fast as it
    // comes, however far the collector lags behind (gigabytes of an endless reply on a busy
    // machine); with one, it stops reading from the socket until the collector has taken the
    // bytes.
    reply->setReadBufferSize(qint64(4) << 20);
    body.follow(*reply);
    exchange.follow(*reply);
    waitForReply(*reply, exchange);
    body.take(*reply);
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const bool success = isSuccess(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute));
    if (!success || exchange.cancelled() || body.tooLarge() || unpackingFailed(*reply)) {
        const HttpError error = failure(*reply, url, exchange, body, result.body.size());
        if (exchange.answerLost())
            throw AnswerLostError(error.message());
        throw error;
    }
    result.cut = reply->error() != QNetworkReply::NoError
        ? failure(*reply, url, exchange, body, result.body.size())
        : shortOfAnnounced(*reply, result.body.size());
    return result;
}

} // namespace

std::optional<HttpError> bodyCutShort(QNetworkReply &reply)
{
    const qsizetype received = qsizetype(reply.bytesAvailable());
    if (reply.error() != QNetworkReply::NoError)
        return cutShort(reply, received);
    return shortOfAnnounced(reply, received);
}

void setReplyLimit(qint64 bytes)
{
    limitOfReplies = bytes;
}

qint64 replyLimit()
{
    return limitOfReplies;
}

void setRequestTimeout(std::chrono::milliseconds timeout)
{
    timeoutOfRequests = timeout;
}

std::chrono::milliseconds requestTimeout()
{
    return timeoutOfRequests;
}

QByteArray getUrlBytes(const QString &aURL)
{
    return send(aURL, nullptr).whole().body;
}

PartialBody getListBytes(const QString &aURL)
{
    HttpReply reply = send(aURL, nullptr);
    return { std::move(reply.body), std::move(reply.cut) };
}

QString GetURLStr(const QString &aURL)
{
    return decodeReply(getUrlBytes(aURL));
}

QString GetUrlContent(const QString &aURL)
{
    const HttpReply reply = send(aURL, nullptr).whole();
    const qsizetype at = reply.contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        const QByteArray charset = reply.contentType.mid(at + 8).split(';').first().trimmed();
        if (charset.compare("utf-8", Qt::CaseInsensitive) != 0) {
            QStringDecoder decoder(charset.constData());
            if (decoder.isValid())
                return decoder.decode(reply.body);
        }
    }
    return decodeReply(reply.body);
}

QString GetStaStr(const QString &aURL)
{
    static constexpr QByteArrayView pesan("Pesan");
    try {
        const Reply reply = readReply(GetUrlContent(aURL).toUtf8(), {}, { &pesan, 1 });
        reply.throwIfFailed();
        return reply.requireMember(pesan);
    } catch (const std::exception &) {
        return QStringLiteral("NO");
    }
}

namespace {

QByteArray jsonObjectText(const JsonMembers &members)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    for (const auto &[key, value] : members) {
        const QByteArray k = key.toUtf8();
        const QByteArray v = value.toUtf8();
        writer.Key(k.constData(), rapidjson::SizeType(k.size()));
        writer.String(v.constData(), rapidjson::SizeType(v.size()));
    }
    writer.EndObject();
    return QByteArray(text.GetString(), qsizetype(text.GetSize()));
}

} // namespace

QString KirimData(const QString &aURL, const JsonMembers &members, QByteArrayView statusKey)
{
    const QByteArray body = jsonObjectText(members);
    const Reply reply = readReply(send(aURL, &body).whole().body, {}, { &statusKey, 1 });
    reply.throwIfFailed();
    return reply.requireMember(statusKey);
}
