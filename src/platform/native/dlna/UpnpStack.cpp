#include "platform/native/dlna/UpnpStack.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include <ifaddrs.h>
#include <net/if.h>
#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include "platform/native/dlna/UpnpFront.h"
#include "platform/native/log/Slog.h"
#include "platform/net/PeerAddress.h"

namespace platform::dlna {
namespace {

const slog::Logger Log("Dorvane");
constexpr int FirstPort = 49152;
constexpr int PortsToTry = 32;
/// How often the watch looks whether the stack is sound, and how often a start that failed is tried again.
constexpr auto WatchEvery = std::chrono::milliseconds(100);
constexpr auto StartEvery = std::chrono::seconds(1);

bool HasAddress(const std::string& address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // Unknown: the stack is left as it is.
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        found =
            entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 && peer::Numeric(entry->ifa_addr) == address;
    }
    freeifaddrs(list);
    return found;
}

/// Whether an interface that the stack would take is up: not loopback, and with an IPv4 address. Without one the
/// library must not be asked at all, since a start that failed for want of an interface leaves it unable to start
/// again once there is one.
bool HasInterface(const std::string& name) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // Unknown: the library decides.
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        found = entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
                (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0 &&
                (name.empty() || name == entry->ifa_name);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

UpnpStack& UpnpStack::Instance() {
    static auto* stack = new UpnpStack;  // Its watch may still run while the process ends.
    return *stack;
}

void UpnpStack::SetInterface(std::string name) {
    const std::scoped_lock guard(_lock);
    if (!_running) _interface = std::move(name);
}

void UpnpStack::OnStarted(std::function<void()> started) {
    const std::scoped_lock guard(_lock);
    _onStarted.push_back(std::move(started));
}

int UpnpStack::Start() {
    const std::scoped_lock guard(_lock);
    if (_finished) return UPNP_E_FINISH;
    if (!_watch.joinable()) _watch = std::jthread([this](std::stop_token stop) { Watch(stop); });
    if (_running) return UPNP_E_SUCCESS;
    return StartLocked();
}

int UpnpStack::StartLocked() {
    // Its HTTP server takes 49152 unless told otherwise, and another program of UPnP, or a second instance of this
    // one, may hold that: then the next ports are tried.
    const char* interface = _interface.empty() ? nullptr : _interface.c_str();
    const int before = _result;
    if (!HasInterface(_interface)) {
        _result = UPNP_E_INVALID_INTERFACE;
        if (_result != before) Log.Write(1, "UPnP stack waits for a network interface");
        return _result;
    }
    for (int attempt = 0; attempt < PortsToTry; ++attempt) {
        _result = UpnpInit2(interface, static_cast<unsigned short>(attempt == 0 ? 0 : FirstPort + attempt));
        if (_result != UPNP_E_SOCKET_BIND) break;
        UpnpFinish();  // Whatever the failed start left behind.
    }
    // The library's server is put behind the front, which serves its port to the network from now on.
    if (_result == UPNP_E_SUCCESS && !UpnpFront::Instance().TakeOver(Address(), UpnpGetServerPort())) {
        _result = UPNP_E_SOCKET_BIND;
    }
    _running = _result == UPNP_E_SUCCESS;
    if (_running) {
        Log.Write(3, "UPnP stack on " + Address() + ":" + std::to_string(Port()));
    } else {
        UpnpFinish();
        // The watch tries every second: a failure is told once, not each time.
        if (_result != before) {
            Log.Write(1, "UPnP stack failed to start: " + std::string(UpnpGetErrorMessage(_result)));
        }
    }
    return _result;
}

bool UpnpStack::IsRunning() const {
    const std::scoped_lock guard(_lock);
    return _running;
}

bool UpnpStack::IsSound(bool withAddress) const {
    const std::string address = Address();
    return !address.empty() && UpnpFront::Instance().IsLibraryListening() && (!withAddress || HasAddress(address));
}

void UpnpStack::Watch(std::stop_token stop) {
    std::mutex idle;
    std::condition_variable_any wake;
    std::unique_lock hold(idle);
    auto tried = std::chrono::steady_clock::now();
    auto addressSeen = tried;
    while (!wake.wait_for(hold, stop, WatchEvery, [] { return false; })) {
        bool started = false;
        bool running = false;
        {
            const std::scoped_lock guard(_lock);
            running = _running;
        }
        // Looked at outside the lock: reading the interfaces may wait on the kernel, and a start must not. Whether the
        // library still listens costs a system call and is looked at each time; the interfaces once a second.
        const bool withAddress = std::chrono::steady_clock::now() - addressSeen >= StartEvery;
        if (withAddress) addressSeen = std::chrono::steady_clock::now();
        const bool sound = !running || IsSound(withAddress);
        {
            const std::scoped_lock guard(_lock);
            if (_finished) return;
            bool lost = false;
            if (_running && !sound) {
                Log.Write(1, "UPnP stack lost its interface or its server: starting it again");
                UpnpFinish();
                _running = false;
                lost = true;
            }
            // A stack that stopped starts again at once; one that could not start is tried each second.
            const auto now = std::chrono::steady_clock::now();
            if (!_running && (lost || now - tried >= StartEvery)) {
                tried = now;
                started = StartLocked() == UPNP_E_SUCCESS;
            }
        }
        if (started) TellStarted();
    }
}

void UpnpStack::TellStarted() {
    std::vector<std::function<void()>> hooks;
    {
        const std::scoped_lock guard(_lock);
        hooks = _onStarted;
    }
    for (const auto& started : hooks) started();
}

std::string UpnpStack::Address() const {
    const char* address = UpnpGetServerIpAddress();
    return address != nullptr ? address : "";
}

std::uint16_t UpnpStack::Port() const {
    return UpnpFront::Instance().Port();
}

void UpnpStack::Finish() {
    {
        const std::scoped_lock guard(_lock);
        if (_running && !_finished) UpnpFinish();
        _running = false;
        _finished = true;
        UpnpFront::Instance().Close();
    }
    _watch.request_stop();
}

void LogCallbackFailure(const char* where, const char* what) noexcept {
    // The line is built in a buffer of its own, so that telling of one failure cannot throw in turn.
    std::array<char, 512> line{};
    std::snprintf(line.data(), line.size(), "%s failed: %s", where, what);
    Log.Write(1, line.data());
}

}  // namespace platform::dlna
