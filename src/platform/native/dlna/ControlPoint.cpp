/*
 * Finds media servers on the network through libupnp, reads their descriptions, reports them to
 * the app as JSON events and lists their folders on request. A discovery event passes through
 * OnDiscovery, which puts the server in a table, then ReadServer on a pool of readers, then
 * Announce on the single event thread. Expiry and farewells reach that same thread through Forget,
 * so additions and removals keep their order. Work that was queued or is waiting on the network
 * carries the generation it began with, and compares it under _lock before it touches the table,
 * because a restart or shutdown may have come in between. _lock is not recursive, so methods that
 * take it are called after it is released or are posted to a pool.
 */
#include "platform/native/dlna/ControlPoint.h"

#include <condition_variable>

#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include "platform/native/dlna/UpnpStack.h"
#include "platform/native/log/Slog.h"
#include "platform/net/PeerAddress.h"

namespace platform::dlna {
namespace {

using Json = nlohmann::ordered_json;
using Clock = ControlPoint::Clock;

const slog::Logger Log("Dorvane");

// A search for version 1 is also answered by servers of later versions, as UPnP asks of them;
// OnDiscovery accepts the device type with any version.
constexpr const char* MediaServerType = "urn:schemas-upnp-org:device:MediaServer:1";
// The longest that a device may wait before it answers, which spreads the answers out.
constexpr int SearchSeconds = 3;
/// A server that announced itself for this long, and has not since, is taken as gone.
constexpr int DefaultLifeSeconds = 1800;
// A server may outlive its expiry by about this long before the app hears that it is gone.
constexpr auto ExpiryCheck = std::chrono::seconds(5);
/// A page of a listing, far above what any server sends for a page of entries.
constexpr std::size_t LongestPage = std::size_t{64} << 20;

/// Reply statuses of a browse that failed. 0 is success.
enum BrowseStatus : std::uint32_t { Unreachable = 1, Unreadable = 2, Stopped = 3 };

// Cuts a device id or USN down to the key of _servers: "uuid:abc::urn:x" becomes "abc", and a bare
// "abc" stays as it is. Discovery and Browse both go through here, so that either spelling finds
// the same entry.
std::string Udn(std::string id) {
    if (id.starts_with("uuid:")) id.erase(0, 5);
    if (const auto types = id.find("::"); types != std::string::npos) id.erase(types);
    return id;
}

bool IsHttpUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// libupnp calls this on its own threads. The last parameter is the cookie given at registration, a
// null pointer here, so the object is reached through Instance().
int OnUpnpEvent(Upnp_EventType type, const void* event, void*) {
    return Guarded("discovery", 0, [&] {
        ControlPoint::Instance().OnDiscovery(static_cast<int>(type), event);
        return 0;
    });
}

// Builds the envelope of a browse reply. The request is echoed whole, so the app finds its req_id
// in it, and "message" is present only when there is something to say.
std::string Reply(const Json& request, std::uint32_t status, const std::string& message, Json results) {
    Json reply{
        {"version", "2.0"}, {"method", request.value("method", "")}, {"request_body", request}, {"status", status}};
    if (!message.empty()) reply["message"] = message;
    reply["results"] = std::move(results);
    // Names and titles come from servers and may hold broken UTF-8, on which a plain dump throws;
    // the bad bytes are replaced instead.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

ControlPoint& ControlPoint::Instance() {
    static auto* point = new ControlPoint;  // Callbacks of the stack may come while the process ends.
    return *point;
}

// The handler is looked up when an event is sent, not when it is queued, so a new one also
// receives events that were already waiting. A null handler turns the events off.
void ControlPoint::SetDeviceHandler(DorvaneJsonCallback handler) {
    const std::scoped_lock guard(_lock);
    _handler = handler;
}

void ControlPoint::SetPageSize(int count) {
    const std::scoped_lock guard(_lock);
    // BrowseReply compares what a server returned with this number to recognise a last, short
    // page, so it is kept at 1 or more.
    _pageSize = std::max(1, count);
}

void ControlPoint::Startup() {
    {
        const std::scoped_lock guard(_lock);
        _isWanted = true;
        // exchange returns the earlier value, so the hook is added at the first Startup only.
        // Shutdown leaves it in place, and Restarted then checks _isWanted.
        if (!std::exchange(_isHooked, true)) UpnpStack::Instance().OnStarted([this] { Restarted(); });
    }
    // Starting the stack waits for threads of its own to start, which a busy machine may keep waiting for a while:
    // the caller, as a rule the main thread, goes on.
    _searches.Post([this] { Register(); });
}

void ControlPoint::Register() {
    // When the stack does not start, _isWanted stays set, so the restart hook can still register
    // later.
    if (const int result = UpnpStack::Instance().Start(); result != UPNP_E_SUCCESS) return;
    {
        const std::scoped_lock guard(_lock);
        // Startup and Restarted can both lead here, and the handle shows that one of them has
        // already registered. A Shutdown that ran while this waited in the queue has cleared
        // _isWanted, and nothing is registered then.
        if (_client >= 0 || !_isWanted) return;
        UpnpClient_Handle client = -1;
        if (const int result = UpnpRegisterClient(OnUpnpEvent, nullptr, &client); result != UPNP_E_SUCCESS) {
            Log.Write(1, "The control point cannot register: " + std::string(UpnpGetErrorMessage(result)));
            return;
        }
        // _lock is held from before the registration until the handle is stored. A discovery event
        // that arrives in between waits in OnDiscovery for the lock and then sees a valid client,
        // rather than being dropped.
        _client = client;
        ++_generation;
    }
    Log.Write(3, "Searching for media servers");
    // Comes after the handle is stored, since Search gives up without one.
    SearchSoon();
    const std::scoped_lock guard(_lock);
    // A later start finds the thread already running; _lock keeps two registrations from both
    // creating it.
    if (_reaper.joinable()) return;
    _reaper = std::jthread([this](std::stop_token stop) {
        std::mutex idle;
        std::condition_variable_any wake;
        std::unique_lock hold(idle);
        while (!wake.wait_for(hold, stop, ExpiryCheck, [] { return false; })) {
            // The check is posted rather than run here, so that removals go out on the event
            // thread, in order with the additions.
            _events.Post([this] { ExpireServers(); });
        }
    });
}

void ControlPoint::Restarted() {
    {
        const std::scoped_lock guard(_lock);
        if (!_isWanted) return;
        // The handle died with the stack that gave it. Servers already told of stay, and the new search renews them.
        _client = -1;
        ++_generation;
        // Reads under way carry the old generation and their results will be dropped, so their
        // entries would stay unannounced. Erasing them lets the new search take those servers
        // afresh.
        std::erase_if(_servers, [](const auto& entry) { return !entry.second.isAnnounced; });
    }
    Log.Write(3, "The control point registers again on the new UPnP stack");
    Register();
}

// Applies the limits from the cheapest to the most drastic: servers per host, new ones per second,
// then the whole table. The new server is counted only once it is accepted, so a refusal does not
// use up the host's share.
bool ControlPoint::MayTakeNewServer(const std::string& host) {
    const auto held = static_cast<std::size_t>(
        std::ranges::count_if(_servers, [&](const auto& entry) { return entry.second.host == host; }));
    if (held >= MostServersPerHost) return false;
    const auto now = Clock::now();
    // The counters are pruned once more than MostServers hosts have one, so that the map does not
    // grow with each address ever seen. This comes before the reference below is taken, as it may
    // erase that very entry.
    if (_takenThisSecond.size() > MostServers) {
        std::erase_if(_takenThisSecond,
                      [&](const auto& entry) { return now - entry.second.first >= std::chrono::seconds(1); });
    }
    auto& [second, taken] = _takenThisSecond[host];
    // The window opens with a host's first server, not on the clock's second. With a limit of 4, a
    // fifth server within one second of that is refused, and the first one after it opens a new
    // window with a count of 0.
    if (now - second >= std::chrono::seconds(1)) {
        second = now;
        taken = 0;
    }
    if (taken >= NewServersPerSecond) return false;
    if (_servers.size() >= MostServers && !MakeRoomFor(host, held)) return false;
    ++taken;
    return true;
}

// Chooses one server to drop and erases it, or returns false and leaves the table as it was.
// Called under _lock, with the table full.
bool ControlPoint::MakeRoomFor(const std::string& host, std::size_t heldByHost) {
    std::map<std::string, std::size_t> held;
    for (const auto& [udn, server] : _servers) ++held[server.host];
    // The host that holds the most gives way first; of its servers, one that failed, then one still being read,
    // then the oldest.
    const auto rank = [&](const Server& server) {
        return std::tuple(held[server.host], server.hasFailed, !server.isAnnounced,
                          Clock::time_point::max() - server.taken);
    };
    auto victim = _servers.end();
    for (auto entry = _servers.begin(); entry != _servers.end(); ++entry) {
        const Server& server = entry->second;
        if (server.isOpened || server.host == host) continue;
        // The other host must still hold at least as many as the newcomer's host after the
        // exchange. If that one holds 0, a host with 1 is spared and a host with 2 may lose one,
        // leaving 1 each; without this, two hosts could keep pushing each other out.
        if (held[server.host] <= heldByHost + 1) continue;
        if (victim == _servers.end() || rank(server) > rank(victim->second)) victim = entry;
    }
    if (victim == _servers.end()) return false;
    // Copied before the erase, which destroys the key.
    const std::string udn = victim->first;
    const bool wasAnnounced = victim->second.isAnnounced;
    _servers.erase(victim);
    if (wasAnnounced) {
        // The caller holds _lock and SendDeviceEvent takes it, so a direct call would deadlock. A
        // server that was not announced goes silently, as the app has not heard of it.
        _events.Post([this, udn] {
            Log.Write(3, "Media server " + udn + " makes room for another host's");
            SendDeviceEvent(Json{{"Action", "RemoveDLNADevice"}, {"Device", {{"UUID", udn}}}}.dump());
        });
    }
    return true;
}

// Before Startup or after Shutdown this has no effect, since Search finds no client handle.
void ControlPoint::Refresh() {
    SearchSoon();
}

void ControlPoint::SearchSoon() {
    if (_isSearchQueued.exchange(true)) return;
    _searches.Post([this] {
        // Cleared before the search, not after: a request made while the search is being sent
        // queues another one, while several made before it starts share this one.
        _isSearchQueued = false;
        Search();
    });
}

void ControlPoint::Search() {
    int client = -1;
    {
        const std::scoped_lock guard(_lock);
        // Only the handle is copied under the lock. Sending takes a while, and discovery events
        // need _lock in the meantime.
        client = _client;
    }
    if (client < 0) return;
    if (const int result = UpnpSearchAsync(client, SearchSeconds, MediaServerType, nullptr); result != UPNP_E_SUCCESS) {
        Log.Write(2, "The search for media servers failed: " + std::string(UpnpGetErrorMessage(result)));
    }
}

// Ends the search and empties the table without sending a removal event for each server. Startup
// may be called again afterwards.
void ControlPoint::Shutdown() {
    int client = -1;
    {
        const std::scoped_lock guard(_lock);
        client = std::exchange(_client, -1);
        _isWanted = false;
        // Raised before the requests are cancelled: a browse that is cut off then finds the
        // generation changed and answers Stopped instead of Unreachable.
        ++_generation;
        _servers.clear();
    }
    // Outside the lock, because discovery callbacks on the stack's threads wait for it.
    if (client >= 0) UpnpUnRegisterClient(client);
    _http.CancelPendingRequests();
}

// Filters one report of the stack and updates the table. The slow part, fetching the description,
// is left to the readers, as this runs on libupnp's threads.
void ControlPoint::OnDiscovery(int eventType, const void* event) {
    const auto type = static_cast<Upnp_EventType>(eventType);
    if (type != UPNP_DISCOVERY_SEARCH_RESULT && type != UPNP_DISCOVERY_ADVERTISEMENT_ALIVE &&
        type != UPNP_DISCOVERY_ADVERTISEMENT_BYEBYE) {
        return;
    }
    const auto* found = static_cast<const UpnpDiscovery*>(event);
    if (UpnpDiscovery_get_ErrCode(found) != UPNP_E_SUCCESS) return;
    const std::string udn = Udn(UpnpDiscovery_get_DeviceID_cstr(found));
    const std::string location = UpnpDiscovery_get_Location_cstr(found);
    const std::string deviceType = UpnpDiscovery_get_DeviceType_cstr(found);
    if (udn.empty()) return;
    // A server describes itself at its own address: one that points elsewhere (at this machine's local servers, or
    // at a third host) is no server of the network's, and its description is never fetched.
    const std::string sender = peer::Numeric(reinterpret_cast<const sockaddr*>(UpnpDiscovery_get_DestAddr(found)));
    if (!location.empty()) {
        const auto host = peer::HostOf(location);
        if (!host || !peer::IsSender(*host, sender)) return;
    }

    const std::scoped_lock guard(_lock);
    // An event that was still on its way when the client was unregistered ends here.
    if (_client < 0) return;
    const std::uint64_t generation = _generation;
    const auto known = _servers.find(udn);
    if (type == UPNP_DISCOVERY_ADVERTISEMENT_BYEBYE) {
        // Only the server itself says that it leaves.
        if (known != _servers.end() && known->second.host == sender) {
            _events.Post([this, udn, generation] { Forget(udn, generation); });
        }
        return;
    }
    const int life = UpnpDiscovery_get_Expires(found);
    const auto expires = Clock::now() + std::chrono::seconds(life > 0 ? life : DefaultLifeSeconds);
    if (known != _servers.end()) {
        // A failed server's `expires` is the end of its pause. It is not extended here, so
        // ExpireServers removes the entry in time and the next report takes the server as new.
        if (known->second.hasFailed) return;  // Until its pause is over.
        // An announcement with a shorter life does not bring the expiry forward: with 1800 seconds
        // left, one of 60 changes nothing.
        known->second.expires = std::max(known->second.expires, expires);
        // A server that came back at another address is read again.
        if (known->second.location == location || location.empty()) return;
        // A read of the old address may still be running. Its result is dropped, since ReadServer
        // and Announce compare the location they were given with this one.
        known->second.location = location;
        known->second.host = sender;
    } else {
        // Advertisements of the server's services name its UDN too; only the device's own type makes a new server.
        if (deviceType != MediaServerType && !deviceType.starts_with("urn:schemas-upnp-org:device:MediaServer:"))
            return;
        // MayTakeNewServer stands last because it counts the server and may drop another to make
        // room, which must not happen for a report that is refused anyway.
        if (!IsHttpUrl(location) || !MayTakeNewServer(sender)) return;
        _servers.emplace(udn, Server{.location = location, .host = sender, .expires = expires, .taken = Clock::now()});
    }
    _reads.Post([this, udn, location, generation] { ReadServer(udn, location, generation); });
}

// Fetches and checks one description without holding _lock, then passes it to the event thread or
// marks the entry as failed.
void ControlPoint::ReadServer(std::string udn, std::string location, std::uint64_t generation) {
    const HttpResponse answer = _http.Send(
        {.url = location, .useProxy = false, .timeout = DescriptionPatience, .maxBodySize = LongestDescription});
    std::optional<ServerDescription> server;
    if (answer.IsSuccess()) server = ReadDescription(answer.body, location);
    // Browses go to the control address, and so it must be the server's own host too.
    const auto host = peer::HostOf(location);
    const auto control = server ? peer::HostOf(server->controlUrl) : std::nullopt;
    if (server && (!host || !control || !peer::IsSender(*control, *host))) {
        Log.Write(2, "The media server at " + location + " names another host for its control: " + server->controlUrl);
        server.reset();
    }
    if (server && !server->iconUrl.empty()) {
        const auto icon = peer::HostOf(server->iconUrl);
        // `host` has a value here, as a server without one was reset above. A foreign icon costs
        // the server only its icon.
        if (!icon || !peer::IsSender(*icon, *host)) server->iconUrl.clear();
    }
    if (!server) {
        Log.Write(2, "No media server is described at " + location + ": " +
                         (answer.IsSuccess() ? "unreadable description" : answer.error));
        const std::scoped_lock guard(_lock);
        const auto known = _servers.find(udn);
        // The entry may have been dropped, replaced or moved to another address during the fetch;
        // a late failure must not mark its successor.
        if (generation == _generation && known != _servers.end() && known->second.location == location) {
            known->second.hasFailed = true;
            // With a pause of 60 seconds and a check about every 5, the entry goes after roughly
            // 60 to 65 seconds.
            known->second.expires = Clock::now() + FailedServerPause;
        }
        return;
    }
    // Events go out from one thread, in order; a server dropped or forgotten meanwhile is not announced.
    _events.Post([this, udn, location, server = std::move(*server), generation] {
        Announce(udn, location, server, generation);
    });
}

// Runs on the event thread. A server that was read again after a change of address is sent as
// another AddDLNADevice with the same UUID, with no removal before it.
void ControlPoint::Announce(const std::string& udn, const std::string& location, const ServerDescription& server,
                            std::uint64_t generation) {
    {
        const std::scoped_lock guard(_lock);
        const auto known = _servers.find(udn);
        if (generation != _generation || known == _servers.end() || known->second.location != location) return;
        // Set before the event goes out, so that any later removal knows the app must be told.
        known->second.isAnnounced = true;
    }
    Log.Write(3, "Media server \"" + server.friendlyName + "\" at " + location);
    const Json device{{"UUID", udn},
                      {"FriendlyName", server.friendlyName},
                      {"Description", {{"ControlURL", server.controlUrl}, {"Location", location}}},
                      {"Manufacturer", server.manufacturer},
                      {"IconURL", server.iconUrl}};
    SendDeviceEvent(
        Json{{"Action", "AddDLNADevice"}, {"Device", device}}.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Runs on the event thread and looks the server up again, as it may already have gone by another
// way. A server still being read is erased without an event, and its Announce then finds no entry.
void ControlPoint::Forget(const std::string& udn, std::uint64_t generation) {
    {
        const std::scoped_lock guard(_lock);
        const auto known = _servers.find(udn);
        if (generation != _generation || known == _servers.end()) return;
        const bool wasAnnounced = known->second.isAnnounced;
        _servers.erase(known);
        if (!wasAnnounced) return;
    }
    Log.Write(3, "Media server " + udn + " has gone");
    SendDeviceEvent(Json{{"Action", "RemoveDLNADevice"}, {"Device", {{"UUID", udn}}}}.dump());
}

void ControlPoint::ExpireServers() {
    // The names are gathered first because Forget takes _lock itself and erases from the map that
    // is being walked.
    std::vector<std::string> gone;
    std::uint64_t generation = 0;
    {
        const std::scoped_lock guard(_lock);
        generation = _generation;
        const auto now = Clock::now();
        for (const auto& [udn, server] : _servers) {
            if (server.expires < now) gone.push_back(udn);
        }
    }
    for (const std::string& udn : gone) Forget(udn, generation);
}

void ControlPoint::SendDeviceEvent(const std::string& json) {
    DorvaneJsonCallback handler = nullptr;
    {
        const std::scoped_lock guard(_lock);
        // Copied so that the handler runs without the lock and may call back into this class.
        handler = _handler;
    }
    if (handler) handler(json.data(), static_cast<std::int32_t>(json.size()));
}

// Checks the request on the caller's thread. After false the callback is not called; after true
// the answer comes from a browse thread.
bool ControlPoint::Browse(const char* requestJson, DorvaneJsonCallback callback) {
    if (requestJson == nullptr || callback == nullptr) return false;
    // With exceptions turned off, broken JSON gives a discarded value, which the is_object test
    // below refuses. The parsed copy also frees the caller's text once this returns.
    Json request = Json::parse(requestJson, nullptr, false);
    if (!request.is_object() || !request.contains("req_id") || !request["req_id"].is_string()) return false;
    const auto arguments = request.find("arguments");
    if (arguments == request.end() || !arguments->is_object()) return false;
    for (const char* key : {"uuid", "objid", "controlURL"}) {
        const auto value = arguments->find(key);
        if (value == arguments->end() || !value->is_string() || value->get<std::string>().empty()) return false;
    }
    if (!IsHttpUrl((*arguments)["controlURL"].get<std::string>())) return false;
    {
        const std::scoped_lock guard(_lock);
        if (const auto known = _servers.find(Udn((*arguments)["uuid"].get<std::string>())); known != _servers.end()) {
            // Keeps the server from being chosen by MakeRoomFor. A uuid that is not in the table
            // does not refuse the browse, which goes by controlURL.
            known->second.isOpened = true;
        }
    }
    _browses.Post([this, request = std::move(request), callback] {
        const std::string reply = BrowseReply(request);
        callback(reply.data(), static_cast<std::int32_t>(reply.size()));
    });
    return true;
}

std::string ControlPoint::BrowseReply(const Json& request) {
    // The keys are read without checks, which a const Json allows only for keys that exist; Browse
    // has made sure of them.
    const Json& arguments = request["arguments"];
    const std::string control = arguments["controlURL"].get<std::string>();
    const std::string objectId = arguments["objid"].get<std::string>();
    std::uint64_t generation = 0;
    int pageSize = 0;
    {
        const std::scoped_lock guard(_lock);
        generation = _generation;
        pageSize = _pageSize;
    }
    Json results = Json::array();
    // Page until the server has no more: some give a total of 0 with the entries, so a short page ends it too.
    for (int start = 0;;) {
        const HttpResponse answer = _http.Send(
            {.url = control,
             .method = "POST",
             .headers = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPACTION", std::string(BrowseAction)}},
             .body = BrowseRequestBody(objectId, start, pageSize),
             .useProxy = false,
             .maxBodySize = LongestPage});
        {
            const std::scoped_lock guard(_lock);
            // Looked at before the answer itself, since a shutdown makes the request fail and
            // would otherwise be reported as a server error.
            if (generation != _generation) return Reply(request, Stopped, "The search was stopped", Json::array());
        }
        if (answer.outcome != HttpResponse::Outcome::Answered || !answer.IsSuccess()) {
            const std::string why = answer.outcome == HttpResponse::Outcome::Answered
                                        ? "HTTP " + std::to_string(answer.status)
                                        : answer.error;
            // A failure on a later page discards the entries gathered so far: the app gets a whole
            // listing or none.
            return Reply(request, Unreachable, why, Json::array());
        }
        const auto page = ReadBrowseAnswer(answer.body);
        const auto entries = page ? ReadDidl(page->didl) : std::nullopt;
        if (!entries) return Reply(request, Unreadable, "The server's answer is not a listing", Json::array());
        // Some answers carry no usable count, so the entries themselves are counted.
        const int returned = page->returned > 0 ? page->returned : static_cast<int>(entries->size());
        for (const Json& entry : *entries) results.push_back(entry);
        start += returned;
        // An empty page has to end the loop whatever the total says, as `start` would not move and
        // the same page would be asked for again. When a total is given, a short page does not end
        // it, since a server may send fewer entries than asked for.
        if (returned == 0 || (page->total > 0 && start >= page->total) || (page->total <= 0 && returned < pageSize)) {
            break;
        }
    }
    return Reply(request, 0, "", std::move(results));
}

}  // namespace platform::dlna

using platform::dlna::ControlPoint;
using platform::dlna::Guarded;

extern "C" {

void SetDLNADeviceHandler(DorvaneJsonCallback handler) {
    ControlPoint::Instance().SetDeviceHandler(handler);
}

void ZORVIXStartupDLNA() {
    Guarded("ZORVIXStartupDLNA", 0, [] {
        ControlPoint::Instance().Startup();
        return 0;
    });
}

void ZORVIXRefreshDLNA() {
    Guarded("ZORVIXRefreshDLNA", 0, [] {
        ControlPoint::Instance().Refresh();
        return 0;
    });
}

void ZORVIXShutdownDLNA() {
    Guarded("ZORVIXShutdownDLNA", 0, [] {
        ControlPoint::Instance().Shutdown();
        return 0;
    });
}

// The result tells only whether the request was taken; a failure of the browse itself arrives as a
// status in the reply.
bool BrowseDLNAFolder2(const char* requestJson, DorvaneJsonCallback callback) {
    return Guarded("BrowseDLNAFolder2", false, [&] { return ControlPoint::Instance().Browse(requestJson, callback); });
}
}
