/*
 * Works out how the computer is connected and names it for the screens. JenisKoneksi takes the
 * state from a function a test installed, or else from systemConnectionState, and maps its flags
 * to one label. systemConnectionState prefers Qt's network information and falls back to scanning
 * interfaces when no backend loads or reachability is unknown.
 */
#include "net/ConnectionKind.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

std::function<ConnectionState()> &stateSource()
{
    static std::function<ConnectionState()> source;
    return source;
}

bool proxyInEnvironment()
{
    for (const char *name : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" }) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

bool anyLanInterface()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

} // namespace

ConnectionState systemConnectionState()
{
    ConnectionState state;
    state.proxy = proxyInEnvironment();

    // Static, so the backend is loaded once per process and later calls reuse that first result.
    static const bool backend = QNetworkInformation::loadDefaultBackend();
    if (QNetworkInformation *info = backend ? QNetworkInformation::instance() : nullptr) {
        const auto reachability = info->reachability();
        // Unknown reachability falls through to the interface scan, so a platform without
        // reachability data still gets an answer.
        if (reachability != QNetworkInformation::Reachability::Unknown) {
            state.connected = reachability != QNetworkInformation::Reachability::Disconnected;
            state.modem = info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
            state.lan = state.connected && !state.modem;
            return state;
        }
    }
    // In this fallback a proxy variable alone counts as connected, even when no usable interface
    // was found.
    state.lan = anyLanInterface();
    state.connected = state.lan || state.proxy;
    return state;
}

void setConnectionStateSource(std::function<ConnectionState()> source)
{
    stateSource() = std::move(source);
}

QString JenisKoneksi()
{
    const ConnectionState state = stateSource() ? stateSource()() : systemConnectionState();
    if (!state.connected)
        return QStringLiteral("Tidak Ada LAN/Modem");
    QString kind;
    // Each later flag overwrites the earlier label: with lan and proxy both set the result is
    // "Proxy". Connected with no flag set gives the empty text.
    if (state.modem)
        kind = QStringLiteral("Modem");
    if (state.lan)
        kind = QStringLiteral("LAN");
    if (state.proxy)
        kind = QStringLiteral("Proxy");
    if (state.modemBusy)
        kind = QStringLiteral("Modem Sibuk");
    return kind;
}
