#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "platform/native/smb/Brellon.h"

namespace platform::smb {

/// One WS-Discovery datagram as the search reads it.
struct Announcement {
    enum Kind { Match, Bye } kind = Match;  ///< A Hello, ProbeMatches or ResolveMatches; or a Bye.
    std::string endpoint;                   ///< "urn:uuid:...".
    std::string xaddrs;                     ///< Its transport addresses, blank-separated; may be empty.
};

/// None for a datagram that is no announcement of ours to read.
std::optional<Announcement> ReadAnnouncement(std::string_view bytes);

/// Finds SMB hosts on the local network through the WS-Discovery that they announce, and tells when they leave.
/// Any thread.
class Discovery {
public:
    static Discovery& Instance();

    void SetAddCallback(BrellonAddDeviceCallback callback) { _onAdd = callback; }
    void SetRemoveCallback(BrellonRemoveDeviceCallback callback) { _onRemove = callback; }

    void Start();
    void Refresh();
    void Stop();
    /// Before `Start`: where probes go and announcements are heard, for a test's private network. 3702 otherwise.
    void SetPort(std::uint16_t port);

    /// At most this many hosts are known; and at most this many new ones are taken, and asked their names, each
    /// second.
    static constexpr std::size_t MostHosts = 64;
    static constexpr int NewHostsPerSecond = 4;

private:
    void Run(std::stop_token stop);
    void Search(std::stop_token stop);

    std::mutex _lock;  // Guards _thread.
    std::jthread _thread;
    std::atomic<bool> _probeNow = false;
    std::atomic<std::uint16_t> _port = 0;
    std::atomic<BrellonAddDeviceCallback> _onAdd = nullptr;
    std::atomic<BrellonRemoveDeviceCallback> _onRemove = nullptr;
};

}  // namespace platform::smb
