#include "rooms/DeviceApiPeer.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"

namespace test {
namespace {

std::string Script() {
    return std::string(PEERS_DIR) + "/deviceapi/deviceapi.py";
}

}  // namespace

// The -u flag stops Python from buffering its output, so the port line arrives at once. The folder
// is declared before the process: it exists when the command is built and outlives the process on
// destruction. The room server is quoted because a command such as "sh server.sh" must stay one
// argument.
DeviceApiPeer::DeviceApiPeer(const std::string& roomServer)
    : _process("python3 -u " + Script() + " --db " + (_folder / "state.sqlite").string() +
               (roomServer.empty() ? "" : " --room-server " + Quote(roomServer))) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (true) {
        const std::string output = _process.Output();
        // The line break is required because the output may be read half-way through the number.
        // For "PORT 40123" and a line break, at is 0 and the break is at 10, so 10 - 0 - 5 = 5
        // digits are taken.
        if (const std::size_t at = output.find("PORT ");
            at != std::string::npos && output.find('\n', at) != std::string::npos) {
            _baseUrl = "http://127.0.0.1:" + output.substr(at + 5, output.find('\n', at) - at - 5) + "/";
            return;
        }
        // A process that has already ended is reported at once, without waiting out the 20
        // seconds.
        if (!_process.IsRunning() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the device API stand-in did not start: " + _process.Errors());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

DeviceApiPeer::~DeviceApiPeer() {
    // Refusals have to be fetched while the process still answers. After Kill there is nobody to
    // ask.
    if (!_refusalsExpected && _process.IsRunning()) {
        // An exception that left a destructor would end the whole test program.
        try {
            for (const Json& refused : Refusals())
                ADD_FAILURE() << "the device API stand-in refused " << refused.dump();
        } catch (const std::exception&) {
            // A stand-in that a test has stopped or made to fail has nothing to say.
        }
    }
    // Asked to end, it stops its room servers and removes their folders; a stand-in that hangs is killed below, and
    // its servers die with it.
    _process.Signal(SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_process.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

DeviceApiPeer::Json DeviceApiPeer::Control(const std::string& what, const Json& body) const {
    platform::HttpClient client(std::chrono::seconds(10));
    // A null body makes the call a GET, anything else a POST, so an empty object still posts.
    platform::HttpRequest request{.url = _baseUrl + "control/" + what, .method = body.is_null() ? "GET" : "POST"};
    if (!body.is_null()) request.body = body.dump();
    const platform::HttpResponse response = client.Send(request);
    if (response.status != 200) {
        throw std::runtime_error("control/" + what + " failed: " + response.error +
                                 "; the stand-in said: " + _process.Errors());
    }
    return Json::parse(response.body);
}

DeviceApiPeer::Json DeviceApiPeer::Call(const std::string& method, const std::string& path, const std::string& token,
                                        const Json& body) const {
    platform::HttpClient client(std::chrono::seconds(10));
    platform::HttpRequest request{.url = _baseUrl + path, .method = method};
    // Sent even when the token is empty, as it is for a login.
    request.headers.emplace_back("Authorization", token);
    if (!body.is_null()) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = body.dump(2);
    }
    const platform::HttpResponse response = client.Send(request);
    if (!response.IsSuccess()) throw std::runtime_error(path + " failed with " + std::to_string(response.status));
    return Json::parse(response.body);
}

DeviceApiPeer::Json DeviceApiPeer::Requests() const {
    return Control("requests");
}

DeviceApiPeer::Json DeviceApiPeer::Requests(const std::string& method, const std::string& path) const {
    // Starts as an array, so that no match gives an empty list.
    Json matching = Json::array();
    for (const Json& request : Requests()) {
        // The path is compared with its leading slash and without the query, which is recorded
        // separately. A profile lookup with a display_id therefore matches "/api/v1/user/profile"
        // too.
        if (request["method"] == method && request["path"] == path) matching.push_back(request);
    }
    return matching;
}

void DeviceApiPeer::SetMode(const std::string& mode) const {
    Control("mode", {{"mode", mode}});
}
void DeviceApiPeer::Expire(int uid) const {
    Control("expire", {{"uid", uid}});
}

int DeviceApiPeer::AddUser(const std::string& platformId, const std::string& name, bool online) const {
    // One user sent as an object is answered with "uid"; AddUsers sends a list and reads "uids".
    return Control("user", {{"platform_id", platformId}, {"name", name}, {"online", online}})["uid"].get<int>();
}

std::vector<int> DeviceApiPeer::AddUsers(const Json& users) const {
    return Control("user", users)["uids"].get<std::vector<int>>();
}

void DeviceApiPeer::MakeFriends(int a, const std::vector<int>& others) const {
    // The whole list goes in one request under "bs", where the overload for a single friend sends
    // "b".
    Control("friend", {{"a", a}, {"bs", others}});
}

void DeviceApiPeer::MakeFriends(int a, int b) const {
    Control("friend", {{"a", a}, {"b", b}});
}
void DeviceApiPeer::AddRoom(const Json& room) const {
    Control("room", room);
}

void DeviceApiPeer::Push(int uid, const std::string& type, const Json& payload) const {
    Control("push", {{"uid", uid}, {"type", type}, {"payload", payload}});
}

DeviceApiPeer::Json DeviceApiPeer::Users() const {
    return Control("users");
}

}  // namespace test
