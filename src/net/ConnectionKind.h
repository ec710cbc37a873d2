#pragma once

#include <QString>

#include <functional>

// What the system reports about the computer's network connection. The flags are tested in this
// order and the last one set names the connection: a LAN behind a proxy is "Proxy".
struct ConnectionState
{
    bool connected = false;
    bool modem = false;
    bool lan = false;
    bool proxy = false;
    bool modemBusy = false;
};

// The state as this machine reports it: QNetworkInformation where a backend loads, otherwise the
// network interfaces (an interface that is up, running and not loopback is a LAN) and the proxy
// variables of the environment.
ConnectionState systemConnectionState();

// Tests choose the state instead of depending on the machine; an empty function restores the
// system's.
void setConnectionStateSource(std::function<ConnectionState()> source);

// "Tidak Ada LAN/Modem", "Modem", "LAN", "Proxy", "Modem Sibuk" or the empty text.
QString JenisKoneksi();
