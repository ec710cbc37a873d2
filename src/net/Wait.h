#pragma once

#include <QtGlobal>

#include <chrono>

class QNetworkReply;

// A request that is still waiting, as its observer sees it.
class PendingRequest
{
public:
    // Decompressed body bytes received so far.
    virtual qint64 bytesReceived() const = 0;
    // Time since the request was sent off.
    virtual std::chrono::milliseconds waited() const = 0;
    // Ends the request at once; it then fails as cancelled.
    virtual void cancel() = 0;

protected:
    ~PendingRequest() = default;
};

// Told of every request still waiting after `waitWindowDelay`. The user-interface layer installs
// one that shows the wait and lets the user stop it; while it shows, the wait's local loop takes
// user input, so the observer must keep the rest of the program out of reach (a modal window).
// Waits may nest (a timer's request inside another's wait): every start has its end.
class WaitObserver
{
public:
    virtual ~WaitObserver() = default;
    virtual void waitStarted(PendingRequest &request) = 0;
    // The request ended (answered, failed or cancelled); it is gone once this returns.
    virtual void waitEnded() = 0;
};

inline constexpr std::chrono::milliseconds waitWindowDelay { 700 };

// nullptr (the default): a wait shows only the wait cursor and takes no user input.
void setWaitObserver(WaitObserver *observer);

// Waits in a local loop until `reply` has finished: without user input for the first
// `waitWindowDelay`, then, once the observer shows the wait, with it.
void waitForReply(QNetworkReply &reply, PendingRequest &request);
