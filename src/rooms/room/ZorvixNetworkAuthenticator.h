#pragma once

#include <set>
#include <string>

#include "platform/core/Term.h"
#include "platform/net/replica/NetworkAuthenticator.h"
#include "platform/scene/Routine.h"
#include "rooms/room/RoomMessages.h"

namespace RidizuZO {

/// One token exchange decides what a connection to a room is: the owner's (100 "Host"), a guest's (200 "Audience"),
/// or refused (255, with the term of the reason), in which case it is disconnected a second later, once the answer
/// has reached it. An empty token matches nothing, so a room server started without one admits no one by it.
///
/// The server's connections are few, and a connection holds one until it is let in or refused: so one that has asked
/// nothing within `AuthenticationSeconds` is let go, and one address holds at most `WaitingPerAddress` of those that
/// wait at once (a household behind one router joins one by one); a further one is let go at once. Below that, the
/// transport answers no more than `PeersPerAddress` connections of one address, handshakes included.
///
/// It sits beside `ZorvixNetworkManager`. Tokens are secret: none is logged. Main thread only.
class ZorvixNetworkAuthenticator final : public platform::net::NetworkAuthenticator {
public:
    static constexpr std::uint8_t HostCode = 100;
    static constexpr std::uint8_t AudienceCode = 200;
    static constexpr std::uint8_t RefusedCode = 255;
    static constexpr double AuthenticationSeconds = 5;
    static constexpr int WaitingPerAddress = 4;
    /// A whole room of players behind one router, and as many that wait.
    static constexpr int PeersPerAddress = 5 + WaitingPerAddress;

    /// Server: the owner's token and the guests'.
    std::string hostToken;
    std::string audienceToken;
    /// Client: what this headset presents; set before each join.
    std::string clientToken;
    /// Server: refused connections that wait for their disconnect, by id.
    std::set<int> connectionsPendingDisconnect;

    void OnStartServer() override;
    void OnStopServer() override;
    void OnServerAuthenticate(platform::net::NetworkConnection& connection) override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnClientAuthenticate() override;

    /// Server: disconnects the connection after a delay in which a last answer can reach it.
    void DisconnectLater(int connectionId, double seconds = 1);

private:
    void OnAuthRequestMessage(platform::net::NetworkConnection& connection, const room::AuthRequestMessage& request);
    void OnAuthResponseMessage(const room::AuthResponseMessage& response);
    /// The reason travels as the key of a term, which the member's headset shows in its own language.
    void Refuse(platform::net::NetworkConnection& connection, const platform::Term& reason);
    platform::Routine DelayedDisconnect(int connectionId, double seconds);
    platform::Routine DropIfSilent(int connectionId);
};

}  // namespace RidizuZO
