/*
 * Serves the model over HTTP with cpp-httplib, one server per Port. On the data ports, addRoutes
 * installs a catch-all GET and POST handler that first waits the configured delay. dispatch then
 * finds the first entry of the routes table with the request's method and a matching pattern, and
 * calls its answer with the decoded parameters while the shared state is locked. When a trickle is
 * set, the body then goes out byte by byte. The update port instead serves files below
 * updateFolder through updateFile, and every request is logged to standard error with its password
 * masked.
 */
#include "Routes.h"

#include "Replies.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <rapidjson/document.h>

namespace devdata {
namespace {

constexpr const char *jsonType = "application/json; charset=utf-8";

// Thrown for malformed dates or bodies. dispatch turns it into a 400 answer with the message as
// plain text. Any other exception is not caught in dispatch.
struct BadRequest : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;
using Answer = std::string (*)(DevState &state, const Args &args, const std::string &body);

// Routes are matched in table order, and only those of the server's own port. answer gets the
// decoded parameters in the order their segments appear in the pattern.
struct Route
{
    Port port;
    std::string_view method;
    std::string_view pattern; // a "{...}" segment is a parameter
    Answer answer;
};

// Reads the two dates at args[from] and args[from + 1]. Both must parse as yyyy-mm-dd, otherwise
// the request gets a 400 instead of an empty report.
Period periodOf(const Args &args, std::size_t from)
{
    if (!parseIsoDate(args[from]) || !parseIsoDate(args[from + 1]))
        throw BadRequest("dates are written yyyy-mm-dd");
    return { args[from], args[from + 1] };
}

// Accepts only a JSON object whose members are all strings. A number, null, array or nested object
// at the top level rejects the whole body with a 400.
Members membersOf(const std::string &body)
{
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    if (document.HasParseError() || !document.IsObject())
        throw BadRequest("the body is not a JSON object");
    Members members;
    for (const auto &member : document.GetObject()) {
        if (!member.value.IsString())
            throw BadRequest("every member of the body is a JSON string");
        // With their lengths: a text may hold a NUL character.
        members.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
            std::string(member.value.GetString(), member.value.GetStringLength()));
    }
    return members;
}

// A member that the body lacks reads as an empty string.
std::string memberText(const Members &members, std::string_view key)
{
    const auto found = members.find(key);
    return found == members.end() ? std::string() : found->second;
}

std::string_view okOrNo(bool done)
{
    return done ? statusOk : "NO";
}

// dispatch takes the first route that matches. Each lambda reads a[i] by the position of the {...}
// segments, so changing a pattern means changing its indexes too.
const Route routes[] = {
    { Port::Api, "GET", "/api/userGet/login/{user}/{pass}/CABANG",
        [](DevState &s, const Args &a, const std::string &) { return loginReply(s, a[0], a[1]); } },
    { Port::Api, "GET", "/api/userGet/updUserPass/{user}/{pass}",
        [](DevState &s, const Args &a, const std::string &) {
            return statusReply("Pesan", okOrNo(changePassword(s, a[0], a[1])));
        } },
    { Port::Api, "GET", "/api/server/cekServer",
        [](DevState &, const Args &, const std::string &) {
            return statusReply("Pesan", statusOk);
        } },
    { Port::Api, "GET", "/api/proGetCab/pro/{branch}",
        [](DevState &s, const Args &a, const std::string &) { return promotersReply(s, a[0]); } },
    { Port::Api, "GET", "/api/voucherGet/getProVoucher/{branch}",
        [](DevState &s, const Args &a, const std::string &) {
            return branchBalanceReply(s, a[0]);
        } },
    { Port::Api, "GET", "/api/voucherGet/getTotVoucher/{promoter}",
        [](DevState &s, const Args &a, const std::string &) {
            return promoterBalanceReply(s, a[0]);
        } },
    { Port::Api, "POST", "/api/proPost/editCab/{promoter}",
        [](DevState &s, const Args &a, const std::string &body) {
            return statusReply("pesan", okOrNo(editPromoter(s, a[0], membersOf(body))));
        } },
    { Port::Api, "GET", "/api/kota/propinsi",
        [](DevState &s, const Args &, const std::string &) { return provincesReply(s); } },
    { Port::Api, "GET", "/api/kota/kota/{province}",
        [](DevState &s, const Args &a, const std::string &) { return citiesReply(s, a[0]); } },
    { Port::Api, "GET", "/api/server/MyTopTen/{branch}",
        [](DevState &s, const Args &a, const std::string &) { return topTenReply(s, a[0]); } },
    { Port::TopTen, "GET", "/api/server/MyTopCab/{branch}",
        [](DevState &s, const Args &a, const std::string &) {
            return branchTopTenReply(s, a[0]);
        } },
    { Port::Api, "POST", "/api/voucherPos/editCabVoucher/{branch}",
        [](DevState &s, const Args &a, const std::string &body) {
            const auto members = membersOf(body);
            // Body members that are missing become empty strings in the order. The transfer is
            // dated with the local today, and the reply carries whatever word transferVouchers
            // returns.
            const TransferOrder order { memberText(members, "KodeID"),
                memberText(members, "Jumlah"), memberText(members, "JmlFree"),
                memberText(members, "Dispos"), memberText(members, "Ket") };
            return statusReply("Pesan", transferVouchers(s, a[0], order, isoDate(localToday())));
        } },
    { Port::Api, "GET", "/api/voucherGet/getList/{holder}",
        [](DevState &s, const Args &a, const std::string &) {
            return heldVouchersReply(s, a[0]);
        } },
    { Port::Api, "GET", "/api/voucherGet/voucCabang/Pro/{promoter}/{from}/{to}/1",
        [](DevState &s, const Args &a, const std::string &) {
            return promoterTransfersReply(s, a[0], periodOf(a, 1));
        } },
    { Port::Api, "GET", "/api/userGet/updOtorPass/{promoter}",
        [](DevState &s, const Args &a, const std::string &) { return promoterKeyReply(s, a[0]); } },
    { Port::Report, "GET", "/hasil/repVoucherCab/{branch}/{from}/{to}/1",
        [](DevState &s, const Args &a, const std::string &) {
            return branchTransfersReply(s, a[0], periodOf(a, 1));
        } },
    { Port::Report, "GET", "/hasil/rekVoucherCab/{branch}/{from}/{to}/1",
        [](DevState &s, const Args &a, const std::string &) {
            return transferRecapReply(s, a[0], periodOf(a, 1));
        } },
    { Port::Api, "GET", "/api/print/repHasPro/1/{from}/{to}/{promoter}",
        [](DevState &s, const Args &a, const std::string &) {
            // The dates come first in this path, so the period starts at a[0] and the promoter is
            // a[2].
            return promoterTestsReply(s, a[2], periodOf(a, 0));
        } },
    { Port::Api, "GET", "/api/printCab/repHasAll/{branch}/1/{from}/{to}",
        [](DevState &s, const Args &a, const std::string &) {
            return branchTestsReply(s, a[0], periodOf(a, 1));
        } },
    { Port::Api, "GET", "/api/printCab/rekHasPro/{branch}/1/{from}/{to}",
        [](DevState &s, const Args &a, const std::string &) {
            return testRecapReply(s, a[0], periodOf(a, 1));
        } },
};

// Splits on every '/' and keeps empty parts: "/a/b" gives "", "a" and "b". A trailing slash adds
// one more empty part, so "/api/server/cekServer/" no longer matches its route.
std::vector<std::string_view> segments(std::string_view path)
{
    std::vector<std::string_view> parts;
    for (const auto part : std::views::split(path, '/'))
        parts.emplace_back(part.begin(), part.end());
    return parts;
}

// Path parameters arrive percent-encoded, so a "/" inside a value is "%2F".
std::string decoded(std::string_view segment)
{
    std::string text;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        unsigned char byte = 0;
        // Decodes "%xx" only when two more characters follow and both are hex digits. "%2F"
        // becomes "/", while "%zz" or a trailing "%4" stay as written. '+' is left alone, and two
        // hex digits always fit in the byte.
        if (segment[i] == '%' && i + 2 < segment.size()) {
            const auto *digits = segment.data() + i + 1;
            const auto [end, error] = std::from_chars(digits, digits + 2, byte, 16);
            if (error == std::errc() && end == digits + 2) {
                text += char(byte);
                i += 2;
                continue;
            }
        }
        text += segment[i];
    }
    return text;
}

std::optional<Args> match(std::string_view pattern, std::string_view path)
{
    const auto wanted = segments(pattern);
    const auto given = segments(path);
    if (wanted.size() != given.size())
        return std::nullopt;
    Args args;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Parameters are decoded before they reach the answer, while literal segments are compared
        // as received, so a percent-encoded literal segment does not match.
        if (wanted[i].starts_with('{'))
            args.push_back(decoded(given[i]));
        else if (wanted[i] != given[i])
            return std::nullopt;
    }
    return args;
}

void dispatch(std::span<const Route *const> portRoutes, SharedState &shared,
    const httplib::Request &request, httplib::Response &response)
{
    const auto target = std::string_view(request.target);
    // The query string is dropped before matching, so "?x=1" has no effect on routing.
    const auto path = target.substr(0, target.find('?'));
    for (const Route *route : portRoutes) {
        // A route with another method is skipped as if its pattern had failed, so a GET to a
        // POST-only path ends in 404.
        const auto args =
            route->method == request.method ? match(route->pattern, path) : std::nullopt;
        if (!args)
            continue;
        try {
            std::string reply;
            {
                // The lock covers only the answer, so the state is read or changed by one request
                // at a time, while the delay, trickle and response setup run outside the lock.
                const std::lock_guard lock(shared.mutex);
                reply = route->answer(shared.state, *args, request.body);
            }
            response.status = 200;
            response.body = std::move(reply); // big lists are not copied once more
            response.set_header("Content-Type", jsonType);
        } catch (const BadRequest &error) {
            response.status = 400;
            response.set_content(std::string(error.what()) + '\n', "text/plain; charset=utf-8");
        }
        return;
    }
    response.status = 404;
    response.set_content("not found\n", "text/plain; charset=utf-8");
}

// Sends the body set so far one byte per `pause`, until the client gives up.
void trickle(httplib::Response &response, std::chrono::milliseconds pause)
{
    // The body moves into a shared string that every copy of the provider lambda holds, so it
    // outlives both this call and the handler.
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    const std::string type = response.get_header_value("Content-Type");
    // Removed because set_content_provider sets Content-Type again from `type`, so the reply
    // carries it once.
    response.headers.erase("Content-Type");
    response.set_content_provider(body->size(), type.c_str(),
        [body, pause](std::size_t offset, std::size_t, httplib::DataSink &sink) {
            std::this_thread::sleep_for(pause);
            // Each call sleeps and then writes only the byte at offset. The server calls again
            // with the next offset until body->size() bytes have gone out or a write fails.
            return sink.write(body->data() + offset, 1);
        });
}

// A file of the update folder, or nothing when the path could leave it. `path` arrives decoded
// once (by the HTTP server); it is checked as it is and opened as it is, never decoded again, so
// "%252e%252e" stays the name "%2e%2e" instead of becoming "..".
std::optional<std::string> updateFile(const std::string &folder, std::string_view path)
{
    // Refuses an empty folder or path, an absolute path, and any backslash, colon or NUL, since
    // these can act as separators or drive names on some systems.
    if (folder.empty() || path.empty() || path.front() == '/'
        || path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
        return std::nullopt;
    // Empty, "." and ".." segments are refused outright, so "a//b" and "a/../b" both fail.
    for (const auto part : segments(path)) {
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
    }
    std::error_code error;
    // canonical resolves links and fails for a missing file. When the folder itself fails, file is
    // set to root, and the error that is still set rejects the request.
    const auto root = std::filesystem::canonical(folder, error);
    const auto file = error ? root : std::filesystem::canonical(root / path, error);
    // The file must begin with every component of root and have at least one more component. So a
    // link inside the folder that resolves outside it is refused, and so is the folder itself.
    const auto [rootEnd, inFile] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (error || rootEnd != root.end() || inFile == file.end()
        || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read whole in binary mode, so the bytes go out unchanged.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

void addRoutes(httplib::Server &server, SharedState &shared, Port port)
{
    // The log line carries the port number and the masked target, so passwords in the two password
    // paths show as ***.
    server.set_logger([port](const httplib::Request &request, const httplib::Response &response) {
        std::fprintf(stderr, "%s %d %s %d\n", request.method.c_str(), int(port),
            maskedPath(request.target).c_str(), response.status);
    });
    if (port == Port::Update) {
        // On the update port only this download route is registered, and none of the data routes,
        // so other paths get no handler from here.
        server.Get(R"(/download/UPDATE_APP/(.+))",
            [&shared](const httplib::Request &request, httplib::Response &response) {
                const auto file = updateFile(shared.updateFolder, request.matches[1].str());
                if (!file) {
                    response.status = 404;
                    response.set_content("not found\n", "text/plain; charset=utf-8");
                    return;
                }
                response.set_content(*file, "application/octet-stream");
            });
        return;
    }
    // Each data port gets its own list of the routes tagged with its port, so a path is answered
    // only on the port that its route names.
    std::vector<const Route *> portRoutes;
    for (const auto &route : routes)
        if (route.port == port)
            portRoutes.push_back(&route);
    // The handler copies the pointer list but refers to shared, so shared must outlive the server.
    const auto handler = [portRoutes, &shared](
                             const httplib::Request &request, httplib::Response &response) {
        // delay and trickle are read on each request, so changing them takes effect from the next
        // request without a restart.
        std::this_thread::sleep_for(shared.delay.load());
        dispatch(portRoutes, shared, request, response);
        if (const auto pause = shared.trickle.load(); pause.count() > 0)
            trickle(response, pause);
    };
    // Both methods go to the same handler, and dispatch compares the method itself.
    server.Get(".*", handler);
    server.Post(".*", handler);
}

std::string maskedPath(std::string_view target)
{
    for (const std::string_view prefix : { "/api/userGet/login/", "/api/userGet/updUserPass/" }) {
        const auto userEnd =
            target.starts_with(prefix) ? target.find('/', prefix.size()) : std::string_view::npos;
        if (userEnd == std::string_view::npos)
            continue;
        const auto passEnd = std::min(target.find_first_of("/?", userEnd + 1), target.size());
        return std::string(target.substr(0, userEnd + 1)) + "***"
            + std::string(target.substr(passEnd));
    }
    return std::string(target);
}

} // namespace devdata
