/*
 * Sets up a private network of two namespaces with `ip` commands, starts a real media server in
 * one of them through a shell script, and questions it over HTTP from the other. A server keeps a
 * reference to its network, so the network has to be made first and destroyed last. Starting one
 * blocks: the constructor counts the listed items over and over until enough are there, and throws
 * if they never come. A network that could not be built does not throw but says so through
 * `IsMade`, which a test asks before it starts a server.
 */
#include "peers/dlna/MediaServers.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include "platform/native/dlna/ContentDirectory.h"
#include "platform/net/HttpClient.h"

namespace test {
namespace {

// The command goes through a shell with its output thrown away, so a caller learns only whether it
// exited with 0.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs `work` on a thread of its own inside the client's namespace, leaving this one where it is.
template <class Work>
auto InClient(const PrivateNetwork& network, Work work) {
    // A thread's namespace cannot simply be left again, so the switch is made on a thread that
    // ends with the work. `get` waits for that thread, which keeps the captured reference valid,
    // and throws here whatever the thread threw.
    return std::async(std::launch::async,
                      [&network, work] {
                          if (!network.EnterClient()) throw std::runtime_error("Cannot enter " + network.Client());
                          return work();
                      })
        .get();
}

}  // namespace

// The tag has at most five digits, so an interface name such as "zabca12345" has at most 10
// characters; Linux takes no more than 15.
PrivateNetwork::PrivateNetwork(const std::string& name, bool isClientUp)
    : _name(name), _tag(std::to_string(getpid() % 100000)) {
    // From 10 to 249, always a valid octet: process 12345 gives 10 + 105 = 115.
    const int subnet = 10 + getpid() % 240;
    const std::string prefix =
        fmt::format("10.{}.{}", 100 + static_cast<int>(std::hash<std::string>{}(name) % 100), subnet);
    _serverAddress = prefix + ".1";
    // Without IPv6, whose addresses stay tentative for a while on a new link, where UPnP stacks fail to bind them.
    auto noIpv6 = [](const std::string& space) {
        // `all` reaches the interfaces already there, `default` those that arrive later. The veth
        // ends are moved in afterwards, so both are set first.
        return Run(fmt::format("ip netns exec {} sysctl -qw net.ipv6.conf.all.disable_ipv6=1", space)) &&
               Run(fmt::format("ip netns exec {} sysctl -qw net.ipv6.conf.default.disable_ipv6=1", space));
    };
    // The chain stops at the first command that fails. Its order matters: an end of the pair gets
    // its address after its move, since changing namespace drops addresses, and a route needs a
    // link that is up. The client's address is set even when its link stays down.
    _isMade = Run("ip netns add " + Server()) && Run("ip netns add " + Client()) && noIpv6(Server()) &&
              noIpv6(Client()) &&
              Run(fmt::format("ip link add {} type veth peer name {}", ServerInterface(), ClientInterface())) &&
              Run(fmt::format("ip link set {} netns {}", ServerInterface(), Server())) &&
              Run(fmt::format("ip link set {} netns {}", ClientInterface(), Client())) &&
              Run(fmt::format("ip -n {} addr add {}/24 dev {}", Server(), _serverAddress, ServerInterface())) &&
              Run(fmt::format("ip -n {} addr add {}.2/24 dev {}", Client(), prefix, ClientInterface())) &&
              Run(fmt::format("ip -n {} link set {} up multicast on", Server(), ServerInterface())) &&
              Run(fmt::format("ip -n {} link set lo up", Server())) &&
              Run(fmt::format("ip -n {} link set lo up", Client())) &&
              Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev {}", Server(), ServerInterface())) &&
              (!isClientUp || BringUpClient());
}

// The constructor has already given the address, so the link and the route are enough. The route
// comes second because the kernel refuses one over a link that is down. A second call returns
// false, as the route already exists.
bool PrivateNetwork::BringUpClient() const {
    return Run(fmt::format("ip -n {} link set {} up multicast on", Client(), ClientInterface())) &&
           Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev {}", Client(), ClientInterface()));
}

PrivateNetwork::~PrivateNetwork() {
    // Runs after a half-made network too, where deleting a missing namespace merely fails. The
    // interfaces go with their namespaces.
    Run("ip netns delete " + Server());
    Run("ip netns delete " + Client());
}

// `setns` moves the calling thread alone, and the thread then holds the namespace itself, so the
// descriptor can be closed at once.
bool PrivateNetwork::EnterClient() const {
    const int fd = open(("/var/run/netns/" + Client()).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    return entered;
}

bool MediaServer::IsInstalled(Kind kind) {
    return access(kind == Kind::Minidlna ? "/usr/sbin/minidlnad" : "/usr/bin/gerbera", X_OK) == 0;
}

MediaServer::MediaServer(Kind kind, const PrivateNetwork& network, const std::filesystem::path& media,
                         const std::string& name, const std::string& uuid, int items, Options options)
    : _kind(kind),
      _network(network),
      _port(options.port             ? options.port
            : kind == Kind::Minidlna ? 8200
                                     : 49494) {
    const std::string folder = _folder.Path().string();
    // With the usual 60 s, minidlna's announcements last 2 * 60 + 10 = 130 s.
    const int announce = options.announceSeconds ? options.announceSeconds : kind == Kind::Minidlna ? 60 : 180;
    // The two scripts differ in what they take: minidlna's port comes in the environment,
    // gerbera's as an argument, and `seesNewFiles` reaches minidlna alone.
    const std::string command =
        kind == Kind::Minidlna
            ? fmt::format(
                  "ip netns exec {} env PORT={} NOTIFY_INTERVAL={} INOTIFY={} {}/dlna/start-minidlna {} {} {} {} {}",
                  network.Server(), _port, announce, options.seesNewFiles ? "yes" : "no", ZORVIX_PEERS, Quote(folder),
                  network.ServerInterface(), Quote(name), uuid, Quote(media.string()))
            : fmt::format("ip netns exec {} env ALIVE={} {}/dlna/start-gerbera {} {} {} {} {} {}", network.Server(),
                          announce, ZORVIX_PEERS, Quote(folder), network.ServerInterface(), Quote(name), uuid, _port,
                          Quote(media.string()));
    _process = std::make_unique<Process>(command);
    // Ready once the tree lists that many videos and pictures: both servers scan after they start. A scan that goes
    // on, however slowly a busy machine lets it, is waited for; one that lists nothing new for 50 s has failed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    int listed = 0;
    // A server that does not answer yet counts as -1, so even with `items` 0 this waits for a
    // first answer.
    for (int count = ItemCount(); count < items; count = ItemCount()) {
        // Only growth moves the deadline: of the counts -1, 0, 2, 2, just the first 2 does.
        if (count > listed) {
            listed = count;
            deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
        }
        // A process that has ended is noticed here without waiting for the deadline.
        if (std::chrono::steady_clock::now() > deadline || !_process->IsRunning()) {
            throw std::runtime_error("The media server did not start: " + _process->Errors() + Log());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// Walks the tree breadth first from the root container "0". A server may list one file under
// several containers, so distinct URLs are counted, not entries.
int MediaServer::ItemCount() const {
    return InClient(_network, [this] {
        std::vector<std::string> containers{"0"};
        std::set<std::string> found;
        // The list grows during the walk, hence an index, which `push_back` cannot invalidate. The
        // limit of 50 containers also ends a walk through containers that list each other.
        for (size_t next = 0; next < containers.size() && next < 50; ++next) {
            for (int start = 0;;) {
                const auto answer = platform::dlna::ReadBrowseAnswer(Browse(containers[next], start, 1000));
                const auto entries = answer ? platform::dlna::ReadDidl(answer->didl) : std::nullopt;
                // One unreadable page voids the whole count, so a partial number is never taken
                // for the full one.
                if (!entries) return -1;
                for (const auto& entry : *entries) {
                    if (entry["type"] == 3) containers.push_back(entry["objid"].get<std::string>());
                    if (entry["type"] == 0 || entry["type"] == 2) found.insert(entry["mediaInfos"][0]["url"]);
                }
                // Advances by what came, not by what was asked for: a server that caps pages at
                // 200 is asked from 0, 200, 400. An empty page ends the loop even if the total
                // promises more.
                start += static_cast<int>(entries->size());
                if (entries->empty() || start >= answer->total) break;
            }
        }
        return static_cast<int>(found.size());
    });
}

MediaServer::~MediaServer() {
    Stop();
}

std::string MediaServer::Location() const {
    return fmt::format("http://{}:{}/{}", _network.ServerAddress(), _port,
                       _kind == Kind::Minidlna ? "rootDesc.xml" : "description.xml");
}

std::string MediaServer::ControlUrl() const {
    return fmt::format("http://{}:{}/{}", _network.ServerAddress(), _port,
                       _kind == Kind::Minidlna ? "ctl/ContentDir" : "upnp/control/cds");
}

// The request leaves from the calling thread's namespace, so that thread must already be in the
// client's, as `ItemCount` arranges with `InClient`.
std::string MediaServer::Browse(const std::string& objectId, int start, int count) const {
    platform::HttpClient client(std::chrono::seconds(10));
    const auto answer = client.Send({.url = ControlUrl(),
                                     .method = "POST",
                                     .headers = {{"Content-Type", "text/xml; charset=\"utf-8\""},
                                                 {"SOAPACTION", std::string(platform::dlna::BrowseAction)}},
                                     .body = platform::dlna::BrowseRequestBody(objectId, start, count),
                                     .useProxy = false});
    return answer.IsSuccess() ? answer.body : "";
}

void MediaServer::Stop() {
    // Makes a second call harmless, such as the destructor's after a test has stopped the server
    // itself.
    if (!_process || !_process->IsRunning()) return;
    _process->Signal(SIGTERM);
    // A server that ignores SIGTERM for as long as `Eventually` waits is killed, without its
    // goodbye.
    if (!Eventually([this] { return !_process->IsRunning(); })) _process->Signal(SIGKILL);
}

// Needs `_process`, so the constructor calls it only once the process is made. Without a log file
// the process's own output has to do.
std::string MediaServer::Log() const {
    const auto file = _folder / "minidlna.log";
    return (std::filesystem::exists(file) ? ReadFile(file) : "") + _process->Output() + _process->Errors();
}

}  // namespace test
