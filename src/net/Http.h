#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// Blocking HTTP for the screens. Every call waits in a local event loop that takes no user input,
// under a wait cursor, so the window repaints but one action runs at a time. Redirects are not
// followed. A failed connection, a silence longer than the time-out or a status other than 2xx
// throws HttpError; messages never carry the URL (it may hold a password).

// Time-out for connecting and for any pause in a transfer; 30 s unless a test shortens it.
void setRequestTimeout(std::chrono::milliseconds timeout);

// GET: the body as bytes (the list readers work on these).
QByteArray getUrlBytes(const QString &aURL);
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
