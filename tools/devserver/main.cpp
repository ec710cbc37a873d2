// korvan-devserver: stands in for the central server on a loopback address.

#include "Routes.h"
#include "SampleData.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace {

constexpr const char *usage =
    "Usage: korvan-devserver [--host ADDR] [--promoters N] [--delay MS] [--trickle MS]\n"
    "Answers the branch client on ADDR (a loopback address, default 127.0.0.1) at the ports\n"
    "4991 (API), 9902 (report lists), 4994 (branch top ten) and 8080 (update control file).\n"
    "Log in as user demo, password demo (branch C01).\n"
    "  --promoters N  give branch C01 N generated promoters (default 40)\n"
    "  --updates DIR  serve the update control file and files of DIR on port 8080\n"
    "                 (default: the signed development update of this build)\n"
    "  --delay MS     start every answer of the data ports MS milliseconds late\n"
    "  --trickle MS   send those answers one byte every MS milliseconds\n"
    "  --help         show this text\n";

struct Options
{
    std::string host = "127.0.0.1";
    int promoters = devdata::defaultPromoterCount;
    // The default folder comes from the macro KORVAN_DEV_UPDATE_FOLDER, fixed when the program is
    // built.
    std::string updates = KORVAN_DEV_UPDATE_FOLDER;
    std::chrono::milliseconds delay { 0 };
    std::chrono::milliseconds trickle { 0 };
};

// A count of milliseconds up to an hour.
std::optional<std::chrono::milliseconds> milliseconds(const char *value)
{
    char *end = nullptr;
    // The whole string must be a decimal number: "250ms" stops at 'm' and is refused, as are -5
    // and 3600001. An empty string leaves end at its start, the terminating '\0', and so passes as
    // 0.
    const long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 3'600'000)
        return std::nullopt;
    return std::chrono::milliseconds(ms);
}

bool isLoopback(const std::string &host)
{
    in_addr v4 {};
    in6_addr v6 {};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    // Every option takes a value, which the ++i at the end steps over. A last option without a
    // value, an unknown option, or --help among others falls to the else branch and refuses the
    // whole command line.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--host" && value) {
            if (!isLoopback(value)) {
                std::fprintf(stderr, "korvan-devserver: %s is not a loopback address\n", value);
                return std::nullopt;
            }
            options.host = value;
        } else if (option == "--promoters" && value) {
            char *end = nullptr;
            const long count = std::strtol(value, &end, 10);
            // A count of 0 is accepted; the upper bound keeps the value within int.
            if (*end != '\0' || count < 0 || count > 10'000'000)
                return std::nullopt;
            options.promoters = int(count);
        } else if (option == "--updates" && value) {
            options.updates = value;
        } else if ((option == "--delay" || option == "--trickle") && value) {
            const auto ms = milliseconds(value);
            if (!ms)
                return std::nullopt;
            (option == "--delay" ? options.delay : options.trickle) = *ms;
        } else {
            return std::nullopt;
        }
        ++i;
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    // Only --help on its own prints to stdout and exits 0; a refused command line prints the same
    // text to stderr with status 2.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 2;
    }

    // The main thread waits for these signals; every thread started later inherits the block.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The block is set before any server thread exists. Without it, the default action of SIGINT
    // or SIGTERM would end the process instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const auto started = std::chrono::steady_clock::now();
    devdata::SharedState shared { {},
        devdata::makeSampleState(options->promoters, devdata::localToday()), options->updates,
        options->delay, options->trickle };
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::fprintf(stderr,
        "korvan-devserver: %zu promoters, %zu vouchers, %zu tests made in %lld ms\n",
        shared.state.promoters.size(), shared.state.vouchers.size(), shared.state.tests.size(),
        static_cast<long long>(elapsed.count()));

    // The listener lambdas capture references to this vector's elements, so it must not grow once
    // they start.
    std::vector<std::unique_ptr<httplib::Server>> servers;
    for (const auto port : devdata::allPorts) {
        auto server = std::make_unique<httplib::Server>();
        // httplib writes a reply's head and body apart; with Nagle's algorithm the small body of
        // the request after a big list then waits for the client's delayed ACK (40 ms here).
        server->set_tcp_nodelay(true);
        devdata::addRoutes(*server, shared, port);
        if (!server->bind_to_port(options->host, int(port))) {
            std::fprintf(stderr, "korvan-devserver: cannot listen on %s port %d\n",
                options->host.c_str(), int(port));
            return 1;
        }
        servers.push_back(std::move(server));
    }
    std::vector<std::jthread> listeners;
    for (auto &server : servers)
        listeners.emplace_back([&server] { server->listen_after_bind(); });
    std::fprintf(stderr, "korvan-devserver: listening on %s, ports 4991 9902 4994 8080\n",
        options->host.c_str());

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // stop() makes each listen_after_bind return; clearing the jthreads then joins them before the
    // servers are destroyed.
    for (auto &server : servers)
        server->stop();
    listeners.clear();
    std::fprintf(stderr, "korvan-devserver: stopped (%s)\n", strsignal(signal));
    return 0;
}
