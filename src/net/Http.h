#pragma once

#include "net/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkReply;

// Blocking HTTP for the screens. Every call waits in a local event loop under a wait cursor, so the
// window repaints but one action runs at a time; a wait past a moment is shown by the observer
// (net/Wait.h), which lets the user stop it. Redirects are not followed. A failed connection, a
// silence longer than the time-out, a status other than 2xx, a body cut short after a success
// status, a reply past the size limit or a cancelled wait throws HttpError; once the request went
// out and no whole answer came, it is an AnswerLostError. Messages never carry the URL (it may
// hold a password). Only list reading goes on with a cut body (getList below).

// Time-out for connecting and for any pause in a transfer; 30 s unless a test shortens it. The
// update component's requests keep it too.
void setRequestTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds requestTimeout();

// The most decompressed bytes a reply may bring, 256 MB unless a test lowers it. The update
// downloads keep their own smaller limits.
void setReplyLimit(qint64 bytes);
qint64 replyLimit();

// For a reply of another client that has finished after a success status: the error saying how
// its body was cut short (the connection broke off, or less came than it announced), or nothing
// when it came whole. `reply` must not have been read yet.
std::optional<HttpError> bodyCutShort(QNetworkReply &reply);

// GET: the body as bytes (the list readers work on these).
QByteArray getUrlBytes(const QString &aURL);
// GET for list reading: a body cut short after a success status (the connection closed before
// the announced length or the last chunk) comes back as far as it arrived, with the error that
// says so; every other failure throws as in getUrlBytes.
struct PartialBody
{
    QByteArray bytes;
    std::optional<HttpError> cut;
};
PartialBody getListBytes(const QString &aURL);

// GET and read with `read`, an api reader whose result carries `error`. A body cut short keeps the
// rows read before the cut, and the cut becomes the result's error, so the list's diagnostic line
// says what happened rather than only that the JSON broke off.
template <typename Result> Result getList(const QString &aURL, Result (*read)(QByteArray))
{
    PartialBody body = getListBytes(aURL);
    Result result = read(std::move(body.bytes));
    if (body.cut)
        result.error = *body.cut;
    return result;
}

// GET: the body as text, UTF-8 (or Windows-1252 when it is not valid UTF-8).
QString GetURLStr(const QString &aURL);
// GET: the body decoded by the character set the reply declares (UTF-8 when none).
QString GetUrlContent(const QString &aURL);
// The "Pesan" member of a status reply, or "NO" on any failure; never throws.
QString GetStaStr(const QString &aURL);

// POSTs one JSON object of string members, in the given order, as "application/json" and returns
// the text of the reply's status member. Throws when the transfer fails or the reply is not an
// object holding that member.
using JsonMembers = QList<QPair<QString, QString>>;
QString KirimData(const QString &aURL, const JsonMembers &members, QByteArrayView statusKey);
