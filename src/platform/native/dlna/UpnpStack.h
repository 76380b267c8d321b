#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

namespace platform::dlna {

/// The process's one UPnP stack, which the control point and the renderer share: libupnp may be initialised only
/// once in a process, on one interface. Restarting the control point's search never touches the stack, so a
/// renderer that is casting goes on. Any thread.
class UpnpStack {
public:
    static UpnpStack& Instance();

    /// Before the first `Start`: the network interface to use ("eth0"); empty picks the first suitable one.
    void SetInterface(std::string name);

    /// Starts the stack the first time; later calls return the first call's result at once. 0 = running, else the
    /// libupnp error code.
    int Start();
    bool IsRunning() const;

    /// The address and port of the stack's HTTP server, where the renderer's descriptions are served. Empty and 0
    /// while not running.
    std::string Address() const;
    std::uint16_t Port() const;

    /// Ends the stack, at the end of the process only: it cannot start again.
    void Finish();

private:
    UpnpStack() = default;

    mutable std::mutex _lock;
    std::string _interface;
    bool _started = false;
    bool _finished = false;
    int _result = 0;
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
