#pragma once

#include <QNetworkReply>
#include <QString>

// Why a connection to `server` ("host:port") failed, in the user's words: Qt's own texts are
// English ("Connection refused") and may carry the request's URL.
QString networkErrorText(QNetworkReply::NetworkError error, const QString &server);
