#include "platform/native/dlna/UpnpStack.h"

#include <array>
#include <cstdio>

#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include "platform/native/log/Slog.h"

namespace platform::dlna {
namespace {

const slog::Logger Log("Dorvane");
constexpr int FirstPort = 49152;
constexpr int PortsToTry = 32;

}  // namespace

UpnpStack& UpnpStack::Instance() {
    static UpnpStack stack;
    return stack;
}

void UpnpStack::SetInterface(std::string name) {
    const std::scoped_lock guard(_lock);
    if (!_started) _interface = std::move(name);
}

int UpnpStack::Start() {
    const std::scoped_lock guard(_lock);
    if (_finished) return UPNP_E_FINISH;
    if (_started) return _result;
    _started = true;
    // Its HTTP server takes 49152 unless told otherwise, and another program of UPnP, or a second instance of this
    // one, may hold that: then the next ports are tried.
    const char* interface = _interface.empty() ? nullptr : _interface.c_str();
    for (int attempt = 0; attempt < PortsToTry; ++attempt) {
        _result = UpnpInit2(interface, static_cast<unsigned short>(attempt == 0 ? 0 : FirstPort + attempt));
        if (_result != UPNP_E_SOCKET_BIND) break;
        UpnpFinish();  // Whatever the failed start left behind.
    }
    if (_result == UPNP_E_SUCCESS) {
        Log.Write(3, "UPnP stack on " + Address() + ":" + std::to_string(Port()));
    } else {
        Log.Write(1, "UPnP stack failed to start: " + std::string(UpnpGetErrorMessage(_result)));
    }
    return _result;
}

bool UpnpStack::IsRunning() const {
    const std::scoped_lock guard(_lock);
    return _started && !_finished && _result == UPNP_E_SUCCESS;
}

std::string UpnpStack::Address() const {
    const char* address = UpnpGetServerIpAddress();
    return address != nullptr ? address : "";
}

std::uint16_t UpnpStack::Port() const {
    return UpnpGetServerPort();
}

void UpnpStack::Finish() {
    const std::scoped_lock guard(_lock);
    if (_started && !_finished && _result == UPNP_E_SUCCESS) UpnpFinish();
    _finished = true;
}

void LogCallbackFailure(const char* where, const char* what) noexcept {
    // The line is built in a buffer of its own, so that telling of one failure cannot throw in turn.
    std::array<char, 512> line{};
    std::snprintf(line.data(), line.size(), "%s failed: %s", where, what);
    Log.Write(1, line.data());
}

}  // namespace platform::dlna
