/*
 * Serves canned HTTP replies to tests on this process's own loopback address. The constructor
 * binds one httplib server per port and runs each on its own thread. Every request goes through
 * handle(), which records it and looks up a handler by the exact raw target. reply(), replyCut(),
 * stall() and the other reply kinds only store a handler through replyWith(). One mutex guards the
 * routes, the recorded requests and the closing flag; the destructor sets that flag and wakes held
 * handlers before it stops the servers and joins their threads.
 */
#include "FakeServer.h"

#include <httplib.h>

#include <QByteArray>
#include <QCoreApplication>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// A content type the server does not compress, so the bytes go out as they are.
const char *const uncompressedType = "application/json; charset=utf-8";

} // namespace

std::string testLoopbackAddress()
{
    // For pid 70000: last = 70000 % 254 + 1 = 151 and rest = 275, so the three parts after 127 are
    // 1, 19 and 151; the last part always falls within 1..254.
    const auto pid = static_cast<unsigned>(QCoreApplication::applicationPid());
    const unsigned last = pid % 254 + 1;
    const unsigned rest = pid / 254;
    return "127." + std::to_string((rest >> 8) % 256) + "." + std::to_string(rest % 256) + "."
        + std::to_string(last);
}

FakeServer::FakeServer()
    : FakeServer([this](httplib::Server &server, int) {
        // Every port's routes lead to handle(), so all ports share one route table and one request
        // log.
        auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            handle(req, res);
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
    })
{
}

FakeServer::FakeServer(const Setup &setup)
    : m_host(testLoopbackAddress())
{
    // Setup runs before binding, so routes exist before any request can arrive; a port that cannot
    // be bound throws.
    for (int port : { 4991, 9902, 4994, 8080 }) {
        auto server = std::make_unique<httplib::Server>();
        // One request per connection, so stopping never waits for an idle keep-alive client.
        server->set_keep_alive_max_count(1);
        setup(*server, port);
        if (!server->bind_to_port(m_host.c_str(), port))
            throw std::runtime_error("cannot bind " + m_host + ":" + std::to_string(port));
        // The raw pointer stays valid because the unique_ptr is kept in m_servers until the
        // destructor has joined this thread.
        m_threads.emplace_back([s = server.get()] { s->listen_after_bind(); });
        m_servers.push_back(std::move(server));
    }
    // Waits until every server listens, so a test's first request cannot arrive before its server
    // is ready.
    for (auto &server : m_servers) {
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeServer::~FakeServer()
{
    {
        // The flag is set under the mutex and then announced, so held handlers return before
        // stop() and join(); otherwise a stalled request could hold the join for up to ten
        // seconds.
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_release.notify_all();
    for (auto &server : m_servers)
        server->stop();
    for (auto &thread : m_threads)
        thread.join();
}

QString FakeServer::apiBase() const
{
    return QStringLiteral("http://%1:4991/api/").arg(host());
}

void FakeServer::reply(
    const std::string &target, std::string body, int status, std::string contentType)
{
    replyWith(target,
        [body = std::move(body), status, contentType = std::move(contentType)](
            const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(body, contentType.c_str());
        });
}

void FakeServer::replyWith(const std::string &target, Handler handler)
{
    std::lock_guard lock(m_mutex);
    // A later call for the same target replaces the earlier handler.
    m_routes[target] = std::move(handler);
}

void FakeServer::replyCut(const std::string &target, std::string sent, Cut framing)
{
    replyWith(target,
        [sent = std::move(sent), framing](const httplib::Request &, httplib::Response &res) {
            // Writes the bytes once; a provider that then answers false makes the server drop the
            // connection in the middle of the body.
            auto once = [sent, framing](std::size_t offset, httplib::DataSink &sink) {
                // The provider is called again with offset > 0 after the bytes are out; answering
                // false then ends the body early, e.g. half of the length AfterContentLength
                // announced.
                if (offset > 0)
                    return false;
                sink.write(sent.data(), sent.size());
                if (framing == Cut::AtConnectionClose)
                    sink.done();
                return true;
            };
            switch (framing) {
            case Cut::AfterContentLength:
                // Announcing twice the size means a 10-byte `sent` promises 20 bytes and delivers
                // 10.
                res.set_content_provider(sent.size() * 2, uncompressedType,
                    [once](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                        return once(offset, sink);
                    });
                break;
            case Cut::InChunks:
                res.set_chunked_content_provider(uncompressedType, once);
                break;
            case Cut::AtConnectionClose:
                res.set_content_provider(uncompressedType, once);
                break;
            }
        });
}

void FakeServer::stall(const std::string &target)
{
    replyWith(target, [this](const httplib::Request &, httplib::Response &res) {
        holdUntilClosing();
        res.set_content("{}", "application/json");
    });
}

void FakeServer::replySlowly(
    const std::string &target, std::string body, std::chrono::milliseconds pause)
{
    replyWith(target,
        [this, body = std::move(body), pause](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(body.size(), uncompressedType,
                [this, body, pause](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                    // Each call writes the one byte at `offset` after the pause; a closing server
                    // ends the body with false.
                    return pauseUnlessClosing(pause) && sink.write(body.data() + offset, 1);
                });
        });
}

void FakeServer::replyEndless(const std::string &target)
{
    replyWith(target, [this](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider(
            uncompressedType, [this](std::size_t offset, httplib::DataSink &sink) {
                // One 64 KiB block of spaces shared by every call; only the first call, at offset
                // 0, writes the opening bracket.
                static const std::string blanks(64 * 1024, ' ');
                if (offset == 0 && !sink.write("[", 1))
                    return false;
                // A zero pause only checks the closing flag, so blocks go out as fast as the
                // client reads until a write fails or the server closes.
                return pauseUnlessClosing(std::chrono::milliseconds(0))
                    && sink.write(blanks.data(), blanks.size());
            });
    });
}

void FakeServer::replyDeflated(const std::string &target, const std::string &body)
{
    // qCompress writes a zlib stream behind a length of four bytes: "deflate" is that stream.
    const QByteArray packed = qCompress(QByteArray::fromStdString(body), 9).mid(4);
    replyWith(
        target, [packed = packed.toStdString()](const httplib::Request &, httplib::Response &res) {
            res.set_header("Content-Encoding", "deflate");
            // The uncompressed type keeps the server from compressing the already deflated bytes a
            // second time.
            res.set_content(packed, uncompressedType);
        });
}

void FakeServer::loseAnswer(const std::string &target, Loss loss, std::function<void()> effect)
{
    replyWith(target,
        [this, loss, effect = std::move(effect)](const httplib::Request &, httplib::Response &res) {
            // `effect` runs before the answer is lost, so the server-side change takes place even
            // though the client sees a failure.
            effect();
            if (loss == Loss::NoAnswer) {
                holdUntilClosing();
                return;
            }
            // Announcing 15 bytes and providing none breaks the connection right after the
            // headers.
            res.set_content_provider(15, uncompressedType,
                [](std::size_t, std::size_t, httplib::DataSink &) { return false; });
        });
}

bool FakeServer::pauseUnlessClosing(std::chrono::milliseconds pause)
{
    std::unique_lock lock(m_mutex);
    // wait_for with a predicate returns true when m_closing became true, so this answers false
    // when closing and true after a full pause.
    return !m_release.wait_for(lock, pause, [this] { return m_closing; });
}

void FakeServer::holdUntilClosing()
{
    std::unique_lock lock(m_mutex);
    // A held request ends at the latest after ten seconds, even without the closing flag.
    m_release.wait_for(lock, std::chrono::seconds(10), [this] { return m_closing; });
}

void FakeServer::reset()
{
    std::lock_guard lock(m_mutex);
    // Recorded requests are cleared with the routes, so each test sees only its own requests.
    m_routes.clear();
    m_requests.clear();
}

std::vector<FakeServer::Request> FakeServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<FakeServer::Request> FakeServer::requests(const std::string &method) const
{
    std::vector<Request> found;
    // Filters a copy taken under the lock, so the lock is not held while filtering.
    for (const Request &r : requests()) {
        if (r.method == method)
            found.push_back(r);
    }
    return found;
}

void FakeServer::handle(const httplib::Request &req, httplib::Response &res)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        // The request is recorded even when no route matches, so a test can check what went to an
        // unknown target.
        m_requests.push_back({ req.method, req.target, req.body,
            req.get_header_value("Content-Type"), req.get_header_value("Accept") });
        const auto it = m_routes.find(req.target);
        if (it != m_routes.end())
            handler = it->second;
    }
    // The handler is copied and run outside the lock: a handler waiting on m_release, or an effect
    // that calls reply() and so replyWith(), would otherwise deadlock on m_mutex.
    if (handler)
        handler(req, res);
    else
        res.status = 404;
}
