#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/ThreadPool.h"
#include "platform/native/dlna/ContentDirectory.h"
#include "platform/native/dlna/Dorvane.h"
#include "platform/net/HttpClient.h"

namespace platform::dlna {

/// The control point behind the library's C entries: it searches for media servers on the process's UPnP stack,
/// reads each one's description, tells of servers found and gone through the device handler, and runs browses.
///
/// Device events go out one at a time from one thread, in the order in which they happened. A browse runs on one of
/// a few threads of its own, pages through the whole container and then answers once. Any thread.
class ControlPoint {
public:
    using Clock = std::chrono::steady_clock;

    static ControlPoint& Instance();

    void SetDeviceHandler(DorvaneJsonCallback handler);
    void Startup();
    void Refresh();
    void Shutdown();
    bool Browse(const char* requestJson, DorvaneJsonCallback callback);

    /// How many entries one Browse asks for. Tests lower it to see paging.
    void SetPageSize(int count);

    /// A discovery report of the UPnP stack. Called on its threads.
    void OnDiscovery(int eventType, const void* event);

    /// At most this many servers are known, announced, still being read or failed of late, and at most so many of
    /// one host. Once they are all taken, a server of a host that holds fewer than another takes the place of one of
    /// that host's that the user never opened; so a flood from a few hosts, however many servers it names, leaves
    /// room for a host that holds few.
    static constexpr std::size_t MostServers = 64;
    static constexpr std::size_t MostServersPerHost = 8;
    /// At most this many new servers of one host are taken each second, and so at most this many of its
    /// descriptions read.
    static constexpr int NewServersPerSecond = 4;
    /// Descriptions are read side by side, each within this time, and one longer than this is refused.
    static constexpr int DescriptionReaders = 8;
    static constexpr std::chrono::seconds DescriptionPatience{3};
    static constexpr std::size_t LongestDescription = 256 * 1024;
    /// A server whose description could not be read is not asked again for this long.
    static constexpr std::chrono::seconds FailedServerPause{60};

private:
    struct Server {
        std::string location;
        std::string host;  ///< The numeric address that it announced itself from.
        std::chrono::steady_clock::time_point expires;
        std::chrono::steady_clock::time_point taken;
        bool isAnnounced = false;  ///< Its description was read and its event sent.
        bool hasFailed = false;    ///< Its description could not be read; it stays until `expires`, unread.
        bool isOpened = false;     ///< The user browsed it.
    };

    ControlPoint() = default;

    /// After the stack started anew: the search that was wanted registers again.
    void Restarted();
    /// Starts the stack if need be and registers with it, unless a shutdown came first; then searches.
    void Register();
    /// Whether one more new server may be taken now, making room for it if need be; counts it. Under _lock.
    bool MayTakeNewServer(const std::string& host);
    /// Drops a server that the user never opened, of a host that holds more than `host` would with one more.
    bool MakeRoomFor(const std::string& host, std::size_t heldByHost);

    /// Sends the search from a thread of its own: the stack sends each request several times, with pauses between,
    /// before it returns. A search asked for while one waits to be sent is that one.
    void SearchSoon();
    void Search();
    void ReadServer(std::string udn, std::string location, std::uint64_t generation);
    void Announce(const std::string& udn, const std::string& location, const ServerDescription& server,
                  std::uint64_t generation);
    void Forget(const std::string& udn, std::uint64_t generation);
    void ExpireServers();
    void SendDeviceEvent(const std::string& json);
    std::string BrowseReply(const nlohmann::ordered_json& request);

    std::mutex _lock;  // Guards the fields below. Never held while calling out.
    DorvaneJsonCallback _handler = nullptr;
    int _client = -1;        ///< The libupnp client handle while searching.
    bool _isWanted = false;  ///< Between Startup and Shutdown, also while the stack cannot run.
    bool _isHooked = false;
    std::map<std::string, std::pair<Clock::time_point, int>> _takenThisSecond;  ///< By host.
    std::uint64_t _generation =
        0;  ///< Grows at each start and shutdown, so that late work of an earlier search is dropped.
    std::map<std::string, Server> _servers;  ///< By UDN without "uuid:".
    int _pageSize = 500;

    HttpClient _http{std::chrono::seconds(20)};
    ThreadPool _events{1};
    ThreadPool _reads{DescriptionReaders};
    ThreadPool _searches{1};
    std::atomic<bool> _isSearchQueued = false;
    ThreadPool _browses{4};
    std::jthread _reaper;  ///< Looks for servers that stopped without a word. Started once, under _lock.
};

}  // namespace platform::dlna
