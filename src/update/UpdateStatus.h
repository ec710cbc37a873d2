#pragma once

#include "net/Errors.h"

#include <QString>

// How an update check or an update ended, as the status event reports it and WUPDATE.LOG records
// it. Only Failed re-arms the automatic check of the session.
enum class UpdateStatus
{
    UpToDate = 0, // the server offers nothing newer
    Updated = 1, // the new files are in place; they count from the next start
    Failed = 2, // the server, the network or the disk failed; worth trying again
    Available = 3, // a newer version exists and is not installed (yet)
    Cancelled = 4, // the user stopped the download; nothing was replaced
    Refused = 5, // the control file or a file did not verify; nothing was replaced
};

// One status event: what happened, in the user's words.
struct UpdateEvent
{
    UpdateStatus status;
    QString message;
};

// What the update says of a server that stayed silent past the requests' time-out.
QString updateServerSilent();

// A step of an update that failed, with the status it ends the update in.
struct UpdateError : KorvanError
{
    UpdateError(UpdateStatus status, const QString &message)
        : KorvanError(QStringLiteral("UpdateError"), message)
        , status(status)
    {
    }
    UpdateStatus status;
};
