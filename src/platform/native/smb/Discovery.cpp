/*
 * Keeps a list of the hosts that announce themselves through WS-Discovery and reports arrivals and
 * departures to the app. One thread runs Run, which repeats Search; Search multicasts probes,
 * reads answers and announcements from two sockets and passes each datagram through
 * ReadAnnouncement to its handlers. A match with an address leads to an HTTP request for the
 * host's name and an add report; a Bye or repeated silence leads to a remove report. The host
 * table is local to Search and needs no lock, while other threads reach the search only through
 * atomics and the stop token.
 */
#include "platform/native/smb/Discovery.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Crypto.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PeerAddress.h"
#include "platform/net/UdpSocket.h"

namespace platform::smb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Group = "239.255.255.250";
constexpr std::uint16_t DiscoveryPort = 3702;
// A host that falls silent after answering the probe at 0 s is still counted as present at 30 s,
// misses at 60, 90 and 120 s, and is reported lost at 120 s. Extra probes shorten this.
constexpr auto ProbeInterval = std::chrono::seconds(30);
/// A host that has not answered this many probes in a row has gone.
constexpr int MissedProbesToLose = 3;

constexpr const char* Envelope =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" )"
    R"(xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing" )"
    R"(xmlns:wsd="http://schemas.xmlsoap.org/ws/2005/04/discovery" )"
    R"(xmlns:wsdp="http://schemas.xmlsoap.org/ws/2006/02/devprof">)"
    R"(<soap:Header><wsa:To>{to}</wsa:To><wsa:Action>{action}</wsa:Action>)"
    R"(<wsa:MessageID>urn:uuid:{id}</wsa:MessageID>{reply}</soap:Header><soap:Body>{body}</soap:Body></soap:Envelope>)";

std::string Message(std::string_view to, std::string_view action, std::string_view body) {
    std::string text = Envelope;
    // Replaces the first occurrence of the key, which must be in the envelope: replace throws when
    // find gives npos.
    auto put = [&](std::string_view key, std::string_view value) { text.replace(text.find(key), key.size(), value); };
    put("{to}", to);
    put("{action}", action);
    put("{id}", crypto::NewUuid());
    put("{reply}", "");
    put("{body}", body);
    return text;
}

std::string ProbeMessage() {
    return Message("urn:schemas-xmlsoap-org:ws:2005:04:discovery",
                   "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe",
                   "<wsd:Probe><wsd:Types>wsdp:Device</wsd:Types></wsd:Probe>");
}

// Asks for the transport addresses of an endpoint that announced itself without them.
std::string ResolveMessage(const std::string& endpoint) {
    return Message("urn:schemas-xmlsoap-org:ws:2005:04:discovery",
                   "http://schemas.xmlsoap.org/ws/2005/04/discovery/Resolve",
                   "<wsd:Resolve><wsa:EndpointReference><wsa:Address>" + endpoint +
                       "</wsa:Address></wsa:EndpointReference></wsd:Resolve>");
}

std::string GetMessage(const std::string& endpoint) {
    return Message(endpoint, "http://schemas.xmlsoap.org/ws/2004/09/transfer/Get", "");
}

/// The first element of that local name, whatever its namespace prefix.
pugi::xml_node Find(const pugi::xml_node& root, std::string_view name) {
    // Gives an empty node when nothing matches. Calls on an empty node give empty results in turn,
    // so callers can chain Find and text without checks. The name "wsa:Address" matches "Address".
    return root.find_node([name](const pugi::xml_node& node) {
        const std::string_view full = node.name();
        const auto colon = full.find(':');
        return (colon == std::string_view::npos ? full : full.substr(colon + 1)) == name;
    });
}

/// The IPv4 address of the first of the transport addresses, such as "http://10.0.0.5:5357/uuid".
std::string AddressOf(std::string_view xaddrs) {
    const auto scheme = xaddrs.find("://");
    if (scheme == std::string_view::npos) return "";
    std::string_view rest = xaddrs.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of(":/ "));
    const bool isIpv4 = !rest.empty() && rest.find_first_not_of("0123456789.") == std::string_view::npos;
    return isIpv4 ? std::string(rest) : "";
}

std::string FirstXaddr(std::string_view xaddrs) {
    return std::string(xaddrs.substr(0, xaddrs.find(' ')));
}

/// The host of the first transport address, as the sender must be.
std::string HostOfFirst(std::string_view xaddrs) {
    return peer::HostOf(FirstXaddr(xaddrs)).value_or("");
}

// What the search remembers of one endpoint. A new entry has an empty address, which differs from
// the one just found, so a first match goes on to be named and reported.
struct Host {
    std::string address;
    std::string name;
    int missedProbes = 0;
};

}  // namespace

// Gives nothing for malformed XML, for other actions such as a Probe, and for a match without an
// endpoint, which could not be told apart from others in the table. Actions are compared by their
// ending only. Of several matches in one message the first is read.
std::optional<Announcement> ReadAnnouncement(std::string_view bytes) {
    pugi::xml_document message;
    if (!message.load_buffer(bytes.data(), bytes.size())) return std::nullopt;
    const std::string action = Find(message, "Action").text().as_string();
    const auto endpoint = [&](const pugi::xml_node& within) {
        return std::string(Find(Find(within, "EndpointReference"), "Address").text().as_string());
    };
    const auto ends = [&](std::string_view suffix) { return action.ends_with(suffix); };
    const pugi::xml_node body = Find(message, "Body");
    if (ends("/ProbeMatches") || ends("/ResolveMatches") || ends("/Hello")) {
        Announcement read{.kind = Announcement::Match, .endpoint = endpoint(body)};
        read.xaddrs = Find(body, "XAddrs").text().as_string();
        if (read.endpoint.empty()) return std::nullopt;
        return read;
    }
    // An empty endpoint may pass here: no host is stored under one, so the Bye finds nothing to
    // remove.
    if (ends("/Bye")) return Announcement{.kind = Announcement::Bye, .endpoint = endpoint(body)};
    return std::nullopt;
}

Discovery& Discovery::Instance() {
    static Discovery* discovery = new Discovery;  // Its thread may outlive static destruction.
    return *discovery;
}

// Read when a search begins, so it does not move one that is running. 0 selects DiscoveryPort.
void Discovery::SetPort(std::uint16_t port) {
    _port = port;
}

// Does nothing while a thread is held. Stop moves the thread out, so a later Start can begin a new
// one.
void Discovery::Start() {
    std::lock_guard lock(_lock);
    if (_thread.joinable()) return;
    _thread = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

// Only sets a flag, which the search loop picks up between datagrams; set while no search runs, it
// stays until one does.
void Discovery::Refresh() {
    _probeNow = true;
}

// Must not be called from an add or remove callback: these run on the search thread, which would
// then join itself. The thread is moved out under the lock and joined outside it, so other callers
// of Start and Stop do not wait for the join.
void Discovery::Stop() {
    std::jthread thread;
    {
        std::lock_guard lock(_lock);
        thread = std::move(_thread);
    }
    if (!thread.joinable()) return;
    thread.request_stop();
    thread.join();
}

void Discovery::Run(std::stop_token stop) {
    // A search ends when its network goes, or cannot begin before there is one: it begins again a second later.
    std::mutex idle;
    // Nobody notifies this: the predicate stays false, so the wait lasts its full second unless a
    // stop request ends it. The mutex is there only because the wait needs a lock.
    std::condition_variable_any wake;
    std::unique_lock hold(idle);
    while (!stop.stop_requested()) {
        Search(stop);
        wake.wait_for(hold, stop, std::chrono::seconds(1), [] { return false; });
    }
}

void Discovery::Search(std::stop_token stop) {
    const std::uint16_t chosen = _port.load();
    const std::uint16_t port = chosen ? chosen : DiscoveryPort;
    std::unique_ptr<UdpSocket> probes, announcements;
    try {
        probes = std::make_unique<UdpSocket>(UdpSocket::Options{});
    } catch (const std::exception&) {
        return;  // No network to search yet.
    }
    try {
        // The group is joined interface by interface, below, as they come.
        announcements = std::make_unique<UdpSocket>(UdpSocket::Options{.port = port, .reuseAddress = true});
    } catch (const std::exception&) {
        // Another program holds the port: probes still find hosts, and their silence tells that they left.
        announcements.reset();
    }
    // Declared after the sockets, so it is destroyed before them; its destructor waits for a
    // callback still running in the stopping thread, which therefore never touches a destroyed
    // socket.
    std::stop_callback wake(stop, [&] {
        probes->Close();
        if (announcements) announcements->Close();
    });

    std::map<std::string, Host> hosts;  // By endpoint, "urn:uuid:...".
    std::set<std::string> answeredThisRound;
    HttpClient http(std::chrono::seconds(5));

    auto second = Clock::now();
    int takenThisSecond = 0;
    // Limits the work that unknown endpoints can cause, as each costs an HTTP request on this
    // thread. Within one second the first four calls see counts 0 to 3 and pass, and the fifth
    // sees 4 and is refused. A refused host gets another chance when it is next heard.
    auto mayTake = [&] {
        if (hosts.size() >= MostHosts) return false;
        if (Clock::now() - second >= std::chrono::seconds(1)) {
            second = Clock::now();
            takenThisSecond = 0;
        }
        return takenThisSecond++ < NewHostsPerSecond;
    };
    auto found = [&](const std::string& endpoint, const std::string& xaddrs, const std::string& sender) {
        const std::string address = AddressOf(xaddrs);
        if (address.empty()) return;
        // Only the host itself says where it is: the metadata is asked of nobody else, and never of this machine
        // on behalf of another.
        if (!peer::IsSender(HostOfFirst(xaddrs), sender)) return;
        // A known endpoint skips mayTake, so its answers use up none of the second's allowance.
        if (!hosts.contains(endpoint) && !mayTake()) return;
        Host& host = hosts[endpoint];
        host.missedProbes = 0;
        // The usual case, a known host answering a probe, ends here. A new or changed address goes
        // on to be named and reported.
        if (host.address == address) return;
        host.address = address;
        // Stands when the metadata cannot be had, so the host is reported all the same.
        std::string name = address;
        const HttpResponse reply = http.Send({.url = FirstXaddr(xaddrs),
                                              .method = "POST",
                                              .headers = {{"Content-Type", "application/soap+xml"}},
                                              .body = GetMessage(endpoint)});
        pugi::xml_document metadata;
        if (reply.IsSuccess() && metadata.load_string(reply.body.c_str())) {
            const std::string computer = Find(metadata, "Computer").text().as_string();
            // Keeps the part before the slash: "NAS/Workgroup:HOME" gives "NAS". Without a slash
            // the whole text is the name.
            if (!computer.empty()) name = computer.substr(0, computer.find('/'));
        }
        host.name = name;
        // Loaded once, so that a callback reset by another thread between the test and the call
        // cannot be called as null. The app runs on the search thread here, and no datagram is
        // read until it returns.
        if (const auto onAdd = _onAdd.load()) {
            onAdd(address.data(), static_cast<int32_t>(address.size()), name.data(), static_cast<int32_t>(name.size()));
        }
    };
    // A null sender means that the search itself gave the host up after its silence.
    auto lost = [&](const std::string& endpoint, const std::string* sender) {
        const auto known = hosts.find(endpoint);
        if (known == hosts.end()) return;
        if (sender != nullptr && known->second.address != *sender) return;  // Only a host says that it leaves.
        // Copied first, because erasing the entry destroys the string that the report needs.
        const std::string address = known->second.address;
        hosts.erase(known);
        if (const auto onRemove = _onRemove.load()) onRemove(address.data(), static_cast<int32_t>(address.size()));
    };
    auto handle = [&](const UdpSocket::Datagram& datagram) {
        const auto message = ReadAnnouncement(datagram.bytes);
        if (!message) return;
        const std::string& id = message->endpoint;
        if (message->kind == Announcement::Bye) return lost(id, &datagram.host);
        // Any match counts as an answer for this round, a Hello included, whether or not the host
        // is then taken.
        answeredThisRound.insert(id);
        if (message->xaddrs.empty()) {
            if (!hosts.contains(id)) probes->SendTo(ResolveMessage(id), Group, port);
            // The test keeps operator[] from creating an entry without an address.
            if (hosts.contains(id)) hosts[id].missedProbes = 0;
            return;
        }
        found(id, message->xaddrs, datagram.host);
    };

    auto nextProbe = Clock::now();
    // The interfaces on which the group is joined. One that comes up later, as a headset's Wi-Fi does after the app
    // started, is joined once it has an address, and probed at once; one that went and came back is joined again.
    std::set<int> joined;
    auto nextLook = Clock::now();
    auto joinNewInterfaces = [&] {
        const std::vector<int> present = UdpSocket::Ipv4Interfaces();
        // Forgetting an interface that has gone lets it be joined anew if it returns under the
        // same index.
        std::erase_if(joined, [&](int index) { return std::ranges::find(present, index) == present.end(); });
        for (const int index : present) {
            // An interface that cannot be joined yet stays out of the set and is tried again at
            // the next look.
            if (joined.contains(index) || !announcements->JoinGroup(Group, index)) continue;
            joined.insert(index);
            nextProbe = Clock::now();
        }
    };
    while (!stop.stop_requested()) {
        if (announcements && Clock::now() >= nextLook) {
            joinNewInterfaces();
            nextLook = Clock::now() + std::chrono::seconds(1);
        }
        if (Clock::now() >= nextProbe || _probeNow.exchange(false)) {
            // Closes the round begun by the previous probe before the new one goes out. Answers
            // that arrive from here on count for the new round.
            for (auto& [id, host] : hosts) {
                if (!answeredThisRound.contains(id)) ++host.missedProbes;
            }
            // Collected first, since lost erases from hosts and would invalidate the iterator of a
            // loop over it.
            std::vector<std::string> gone;
            for (const auto& [id, host] : hosts) {
                if (host.missedProbes >= MissedProbesToLose) gone.push_back(id);
            }
            for (const std::string& id : gone) lost(id, nullptr);
            answeredThisRound.clear();
            probes->SendTo(ProbeMessage(), Group, port);
            nextProbe = Clock::now() + ProbeInterval;
        }
        // This wait paces the loop: a stop, a refresh or a due probe is noticed after at most
        // about 200 ms when nothing arrives. Waiting announcements are then drained without delay.
        if (auto datagram = probes->Receive(std::chrono::milliseconds(200))) handle(*datagram);
        if (announcements) {
            while (auto datagram = announcements->Receive(std::chrono::milliseconds(0))) handle(*datagram);
        }
    }
}

}  // namespace platform::smb
