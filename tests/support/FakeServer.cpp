#include "FakeServer.h"

#include <httplib.h>

#include <QCoreApplication>

#include <chrono>
#include <stdexcept>
#include <thread>

std::string testLoopbackAddress()
{
    const auto pid = static_cast<unsigned>(QCoreApplication::applicationPid());
    const unsigned last = pid % 254 + 1;
    const unsigned rest = pid / 254;
    return "127." + std::to_string((rest >> 8) % 256) + "." + std::to_string(rest % 256) + "."
        + std::to_string(last);
}

FakeServer::FakeServer()
    : FakeServer([this](httplib::Server &server, int) {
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
    for (int port : { 4991, 9902, 4994, 8080 }) {
        auto server = std::make_unique<httplib::Server>();
        // One request per connection, so stopping never waits for an idle keep-alive client.
        server->set_keep_alive_max_count(1);
        setup(*server, port);
        if (!server->bind_to_port(m_host.c_str(), port))
            throw std::runtime_error("cannot bind " + m_host + ":" + std::to_string(port));
        m_threads.emplace_back([s = server.get()] { s->listen_after_bind(); });
        m_servers.push_back(std::move(server));
    }
    for (auto &server : m_servers) {
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeServer::~FakeServer()
{
    {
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
    m_routes[target] = std::move(handler);
}

void FakeServer::replyCut(const std::string &target, std::string sent, Cut framing)
{
    // A content type the server does not compress, so the bytes go out as they are.
    static const std::string type = "application/json; charset=utf-8";
    replyWith(target,
        [sent = std::move(sent), framing](const httplib::Request &, httplib::Response &res) {
            // Writes the bytes once; a provider that then answers false makes the server drop the
            // connection in the middle of the body.
            auto once = [sent, framing](std::size_t offset, httplib::DataSink &sink) {
                if (offset > 0)
                    return false;
                sink.write(sent.data(), sent.size());
                if (framing == Cut::AtConnectionClose)
                    sink.done();
                return true;
            };
            switch (framing) {
            case Cut::AfterContentLength:
                res.set_content_provider(sent.size() * 2, type,
                    [once](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                        return once(offset, sink);
                    });
                break;
            case Cut::InChunks:
                res.set_chunked_content_provider(type, once);
                break;
            case Cut::AtConnectionClose:
                res.set_content_provider(type, once);
                break;
            }
        });
}

void FakeServer::stall(const std::string &target)
{
    replyWith(target, [this](const httplib::Request &, httplib::Response &res) {
        std::unique_lock lock(m_mutex);
        m_release.wait_for(lock, std::chrono::seconds(10), [this] { return m_closing; });
        res.set_content("{}", "application/json");
    });
}

void FakeServer::reset()
{
    std::lock_guard lock(m_mutex);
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
        m_requests.push_back({ req.method, req.target, req.body,
            req.get_header_value("Content-Type"), req.get_header_value("Accept") });
        const auto it = m_routes.find(req.target);
        if (it != m_routes.end())
            handler = it->second;
    }
    if (handler)
        handler(req, res);
    else
        res.status = 404;
}
