#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// The device API stand-in, on a free loopback port, with its state in a folder of its own. It is stopped with
/// this object.
class DeviceApiPeer {
public:
    using Json = nlohmann::ordered_json;

    /// With a program, it starts that as a room server for each room created, as `PROGRAM --room-server ADDRESS`.
    explicit DeviceApiPeer(const std::string& roomServer = {});
    /// Ends the stand-in and the room servers that it started, whose folders go with them. A request that the
    /// headset would never send, which the stand-in refused, fails the test unless it said that it sends such.
    ~DeviceApiPeer();
    DeviceApiPeer(const DeviceApiPeer&) = delete;
    DeviceApiPeer& operator=(const DeviceApiPeer&) = delete;

    /// The base address, ending in a slash.
    const std::string& BaseUrl() const { return _baseUrl; }

    /// Kills the stand-in at once, as a crash would.
    void Kill() { _process.Signal(SIGKILL); }

    /// Every request that the device API saw, oldest first: method, path, query, authorization, body.
    Json Requests() const;
    /// Those of one method and path.
    Json Requests(const std::string& method, const std::string& path) const;
    /// "ok", "down", "slow" (10 s before each answer), "garbage", or a 200 whose members are of the wrong kinds
    /// ("wrong-types") or absent ("missing").
    void SetMode(const std::string& mode) const;
    /// Forgets a user's sign-in, so that the next heartbeat answers 404.
    void Expire(int uid) const;
    /// A user who has not signed in; returns the uid.
    int AddUser(const std::string& platformId, const std::string& name, bool online = false) const;
    /// Many at once: platform id, name and whether they are always online. Returns the uids in order.
    std::vector<int> AddUsers(const Json& users) const;
    void MakeFriends(int a, int b) const;
    void MakeFriends(int a, const std::vector<int>& others) const;
    void AddRoom(const Json& room) const;
    void Push(int uid, const std::string& type, const Json& payload) const;
    /// Ends every push connection with a close frame, as the server may at any time.
    void ClosePush() const { Control("close-push"); }
    Json Users() const;
    /// What it refused so far: method, path, reason.
    Json Refusals() const { return Control("refused"); }
    /// For a test that sends requests off the wire on purpose.
    void ExpectRefusals() { _refusalsExpected = true; }

    /// A control call, whose answer must be 200.
    Json Control(const std::string& what, const Json& body = nullptr) const;
    /// A device API call as a signed-in user's headset would make it, its body in the indented form.
    Json Call(const std::string& method, const std::string& path, const std::string& token,
              const Json& body = nullptr) const;

private:
    TempFolder _folder;
    Process _process;
    std::string _baseUrl;
    bool _refusalsExpected = false;
};

}  // namespace test
