#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The central server as a test needs it: canned replies by raw request target, on this test
// process's own loopback address at the real ports (4991, 9902, 4994, 8080), so tests run in
// parallel and beside a running development server.
class FakeServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // raw, as sent: percent-encoding intact
        std::string body;
        std::string contentType;
        std::string accept;
    };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    // Installs the routes of one port on its server.
    using Setup = std::function<void(httplib::Server &server, int port)>;

    FakeServer();
    // A server whose routes are someone else's, e.g. the development server's.
    explicit FakeServer(const Setup &setup);
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    QString host() const { return QString::fromStdString(m_host); }
    // "http://HOST:4991/api/", what sURlNode is for this server.
    QString apiBase() const;

    // Answers `target` (e.g. "/api/server/cekServer") with this body and status; unknown targets
    // get 404.
    void reply(const std::string &target, std::string body, int status = 200,
        std::string contentType = "application/json");
    void replyWith(const std::string &target, Handler handler);
    // How a reply cut short frames its body: it announces a Content-Length twice what is sent, or
    // it is chunked, or it is delimited only by the closing connection (which no client can tell
    // from a whole reply).
    enum class Cut
    {
        AfterContentLength,
        InChunks,
        AtConnectionClose
    };
    // Answers `target` with status 200, sends `sent` and closes the connection.
    void replyCut(const std::string &target, std::string sent, Cut framing);
    // Holds the request open without answering until the test ends (for time-outs).
    void stall(const std::string &target);
    // Answers `body` one byte at a time, a pause before each, with its length announced.
    void replySlowly(const std::string &target, std::string body, std::chrono::milliseconds pause);
    // Answers "[" and then blanks without end, in chunks, until the client gives up.
    void replyEndless(const std::string &target);
    // Answers `body` compressed ("Content-Encoding: deflate"), as a gzip bomb is sent.
    void replyDeflated(const std::string &target, const std::string &body);
    // The request is carried out (`effect` runs, e.g. routes change as the server records a
    // transfer) and then its answer is lost: the connection breaks after the headers (announcing
    // 15 bytes), or no answer comes at all until the test ends.
    enum class Loss
    {
        CutAfterHeaders,
        NoAnswer
    };
    void loseAnswer(const std::string &target, Loss loss, std::function<void()> effect);
    void reset();

    std::vector<Request> requests() const;
    // The requests of one method ("POST"), in the order they came.
    std::vector<Request> requests(const std::string &method) const;

private:
    void handle(const httplib::Request &req, httplib::Response &res);
    // Sleeps for `pause`; false when the server is closing meanwhile.
    bool pauseUnlessClosing(std::chrono::milliseconds pause);
    // Holds a request until the server closes (or ten seconds pass).
    void holdUntilClosing();

    std::string m_host;
    std::vector<std::unique_ptr<httplib::Server>> m_servers;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_closing = false;
    std::map<std::string, Handler> m_routes;
    std::vector<Request> m_requests;
};

// This process's loopback address, 127.x.y.z, derived from the process id.
std::string testLoopbackAddress();
