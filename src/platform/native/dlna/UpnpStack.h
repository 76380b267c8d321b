#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace platform::dlna {

/// The process's one UPnP stack, which the control point and the renderer share: libupnp may be initialised only
/// once in a process, on one interface. Restarting the control point's search never touches the stack, so a
/// renderer that is casting goes on.
///
/// The stack follows the network: a start that failed (no interface yet, or one whose IPv6 address is still
/// tentative) is tried again every second, and a stack whose interface went, or whose servers stopped, is started
/// again. Each time it has started anew, its users hear of it through `OnStarted` and register again. Any thread.
class UpnpStack {
public:
    static UpnpStack& Instance();

    /// Before the first `Start`: the network interface to use ("eth0"); empty picks the first suitable one.
    void SetInterface(std::string name);

    /// Starts the stack unless it runs, and from then on keeps it running. 0 = running, else the libupnp error code
    /// of this try.
    int Start();
    bool IsRunning() const;

    /// `started` runs on the stack's watch thread each time the stack has started again after a failed start or a
    /// restart; never while a lock of the stack is held. For the life of the process.
    void OnStarted(std::function<void()> started);

    /// The address and port of the stack's HTTP server, where the renderer's descriptions are served: the front's
    /// port, which stays the same while the library behind it starts again. Empty and 0 while not running.
    std::string Address() const;
    std::uint16_t Port() const;

    /// Ends the stack, at the end of the process only: it cannot start again.
    void Finish();

private:
    UpnpStack() = default;

    int StartLocked();
    void Watch(std::stop_token stop);
    /// Whether the running stack's HTTP server still listens behind the front, and, `withAddress`, whether it still
    /// has its interface address.
    bool IsSound(bool withAddress) const;
    void TellStarted();

    mutable std::mutex _lock;
    std::string _interface;
    bool _running = false;
    bool _finished = false;
    int _result = 0;
    std::vector<std::function<void()>> _onStarted;
    std::jthread _watch;
};

/// Runs `body` inside a C callback of libupnp: whatever it throws is logged and turned into `fallback`, since no
/// exception may unwind through the library.
template <typename Body, typename Result>
Result Guarded(const char* where, Result fallback, Body&& body) noexcept;

void LogCallbackFailure(const char* where, const char* what) noexcept;

template <typename Body, typename Result>
Result Guarded(const char* where, Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        LogCallbackFailure(where, error.what());
    } catch (...) {
        LogCallbackFailure(where, "unknown exception");
    }
    return fallback;
}

}  // namespace platform::dlna
