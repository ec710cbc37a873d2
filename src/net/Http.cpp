#include "net/Http.h"

#include "net/Errors.h"
#include "net/ReplyReader.h"
#include "net/TextCodec.h"
#include "net/WaitCursor.h"

#include <QCursor>
#include <QEventLoop>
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

std::chrono::milliseconds requestTimeout { 30000 };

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
};

QString withoutUrl(QString text, const QUrl &url)
{
    const QString origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
    text.replace(url.toString(), origin);
    text.replace(url.toString(QUrl::FullyEncoded), origin);
    return text;
}

HttpError failure(QNetworkReply &reply, const QUrl &url)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return HttpError(
            QStringLiteral("HTTP/1.1 %1 %2").arg(status.toInt()).arg(reason).trimmed());
    }
    if (reply.error() == QNetworkReply::OperationCanceledError
        || reply.error() == QNetworkReply::TimeoutError) {
        return HttpError(QStringLiteral("Server %1 tidak menjawab dalam %2 detik")
                             .arg(url.authority())
                             .arg(requestTimeout.count() / 1000.0));
    }
    return HttpError(QStringLiteral("Tidak dapat terhubung ke server %1: %2")
                         .arg(url.authority(), withoutUrl(reply.errorString(), url)));
}

HttpReply send(const QString &aURL, const QByteArray *postBody)
{
    const QUrl url(aURL);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(requestTimeout.count()));
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (postBody) {
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    }

    WaitCursor wait;
    std::unique_ptr<QNetworkReply> reply(
        postBody ? manager().post(request, *postBody) : manager().get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        throw failure(*reply, url);
    return { reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray() };
}

} // namespace

void setRequestTimeout(std::chrono::milliseconds timeout)
{
    requestTimeout = timeout;
}

QByteArray getUrlBytes(const QString &aURL)
{
    return send(aURL, nullptr).body;
}

QString GetURLStr(const QString &aURL)
{
    return decodeReply(getUrlBytes(aURL));
}

QString GetUrlContent(const QString &aURL)
{
    const HttpReply reply = send(aURL, nullptr);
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
    const Reply reply = readReply(send(aURL, &body).body, {}, { &statusKey, 1 });
    reply.throwIfFailed();
    return reply.requireMember(statusKey);
}
