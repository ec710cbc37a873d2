#pragma once

#include "DevData.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace devdata {

enum class Port
{
    Api = 4991,
    Report = 9902, // "/hasil/..." report lists
    TopTen = 4994, // the branch's own top ten
    Update = 8080, // the update control file
};
inline constexpr Port allPorts[] = { Port::Api, Port::Report, Port::TopTen, Port::Update };

// One branch model behind the servers of all ports.
struct SharedState
{
    std::mutex mutex;
    DevState state;
    // The folder whose files port 8080 serves under /download/UPDATE_APP/ (the signed control
    // file and the update's files); empty serves none.
    std::string updateFolder;
    // A slow server, to try the client's waits: every answer of the data ports starts this late,
    // and with a trickle its body goes out one byte per trickle.
    std::atomic<std::chrono::milliseconds> delay { std::chrono::milliseconds(0) };
    std::atomic<std::chrono::milliseconds> trickle { std::chrono::milliseconds(0) };
};

// Makes server answer the requests of one port and log each to standard error.
void addRoutes(httplib::Server &server, SharedState &shared, Port port);

// The request target as logged: a password carried in the path shows as "***".
std::string maskedPath(std::string_view target);

} // namespace devdata
