/*
 * Runs both ends of the token exchange. On the server a new connection is counted against its
 * host's waiting ones and given a time limit; its request then either records its role with the
 * manager and admits it, or sends a reason and schedules the disconnect. On the headset the
 * answer's code sets ownership before the connection is accepted. Refused connections stay in a
 * shared set of ids until they are gone, which keeps the request handler and the time limit from
 * acting on them again.
 */
#include "rooms/room/ZorvixNetworkAuthenticator.h"

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/net/replica/NetworkClient.h"
#include "platform/net/replica/NetworkServer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/Tips.h"
#include "rooms/room/ZorvixNetworkManager.h"

namespace RidizuZO {

using platform::net::NetworkConnection;
using namespace room;

void ZorvixNetworkAuthenticator::OnStartServer() {
    // Handshakes that are never finished hold a connection too, until they time out.
    Server()->Transport().LimitPeersPerAddress(PeersPerAddress);
    Server()->RegisterHandler<AuthRequestMessage>(
        [this](NetworkConnection& connection, AuthRequestMessage& request) {
            OnAuthRequestMessage(connection, request);
        },
        false);
}

void ZorvixNetworkAuthenticator::OnStopServer() {
    Server()->UnregisterHandler<AuthRequestMessage>();
}

void ZorvixNetworkAuthenticator::OnServerAuthenticate(NetworkConnection& connection) {
    // The connection's request message is waited for, for a while.
    const auto hostOf = [](const std::string& address) { return address.substr(0, address.rfind(':')); };
    // Cutting at the last colon drops just the port, so connections from one host compare equal
    // whatever port each uses.
    const std::string host = hostOf(connection.address());
    int waiting = 0;
    for (const auto& [id, other] : Server()->Connections()) {
        if (other.get() != &connection && !other->isAuthenticated && hostOf(other->address()) == host) ++waiting;
    }
    // The new connection is not in the count: with four others waiting, the fifth is turned away.
    if (waiting >= WaitingPerAddress) {
        platform::console::Error(fmt::format("Too many connections wait to be let in from {}", host));
        return ServerReject(connection);
    }
    // The routine gets the id, not the reference, because the connection may be gone by the time
    // it wakes.
    StartRoutine(DropIfSilent(connection.connectionId()));
}

platform::Routine ZorvixNetworkAuthenticator::DropIfSilent(int connectionId) {
    co_await platform::Delay(AuthenticationSeconds);
    NetworkConnection* connection = Server() ? Server()->FindConnection(connectionId) : nullptr;
    // A refused connection is left to its own delayed disconnect, so that this limit does not cut
    // it off before the reason arrives.
    if (connection && !connection->isAuthenticated && !connectionsPendingDisconnect.contains(connectionId)) {
        ServerReject(*connection);
    }
}

void ZorvixNetworkAuthenticator::OnAuthRequestMessage(NetworkConnection& connection,
                                                      const AuthRequestMessage& request) {
    // A refused connection can still send during its last second; a further request must not win
    // admission or start a second disconnect.
    if (connectionsPendingDisconnect.contains(connection.connectionId())) return;
    // A second request on an admitted connection changes nothing: it keeps what it was admitted as.
    if (connection.isAuthenticated) return;
    auto* manager = ZorvixNetworkManager::Singleton();
    // Counts connections that have a player object, and comes before the token check, so a full
    // room refuses the owner's token too.
    if (manager && manager->PlayersWithObjects() >= manager->maxPlayersNum)
        return Refuse(connection, "Tips Room is Full"_term);

    const bool isHost = !hostToken.empty() && request.authToken == hostToken;
    const bool isAudience = !isHost && !audienceToken.empty() && request.authToken == audienceToken;
    if (!isHost && !isAudience) return Refuse(connection, "Invalid Credentials"_term);

    connection.Send(
        AuthResponseMessage{.code = isHost ? HostCode : AudienceCode, .message = isHost ? "Host" : "Audience"});
    // The role is stored before the accept, so that whatever the accept sets off already finds it
    // through IsOwnerConnection.
    if (manager) manager->AllConnDic[connection.connectionId()] = isHost;
    ServerAccept(connection);
}

void ZorvixNetworkAuthenticator::Refuse(NetworkConnection& connection, const platform::Term& reason) {
    // Marked before the answer goes out, so the id is in the set for the whole wait.
    connectionsPendingDisconnect.insert(connection.connectionId());
    connection.Send(AuthResponseMessage{.code = RefusedCode, .message = reason.Key()});
    connection.isAuthenticated = false;
    DisconnectLater(connection.connectionId());
}

void ZorvixNetworkAuthenticator::DisconnectLater(int connectionId, double seconds) {
    StartRoutine(DelayedDisconnect(connectionId, seconds));
}

platform::Routine ZorvixNetworkAuthenticator::DelayedDisconnect(int connectionId, double seconds) {
    co_await platform::Delay(seconds);
    if (NetworkConnection* connection = Server() ? Server()->FindConnection(connectionId) : nullptr) {
        ServerReject(*connection);
    }
    // The id stays marked for one more frame after the reject, then is released so that the set
    // does not grow.
    co_await platform::NextFrame();
    connectionsPendingDisconnect.erase(connectionId);
}

void ZorvixNetworkAuthenticator::OnStartClient() {
    Client()->RegisterHandler<AuthResponseMessage>(
        [this](AuthResponseMessage& response) { OnAuthResponseMessage(response); }, false);
}

void ZorvixNetworkAuthenticator::OnStopClient() {
    Client()->UnregisterHandler<AuthResponseMessage>();
}

void ZorvixNetworkAuthenticator::OnClientAuthenticate() {
    Client()->Send(AuthRequestMessage{.authToken = clientToken});
}

void ZorvixNetworkAuthenticator::OnAuthResponseMessage(const AuthResponseMessage& response) {
    auto* rooms = MultiPlayerManager::Singleton();
    if (response.code == HostCode || response.code == AudienceCode) {
        // Must precede the accept: on connecting, the manager reads IsOwner to decide whether to
        // send the room's context.
        if (rooms) rooms->IsOwner = response.code == HostCode;
        return ClientAccept();
    }
    platform::console::Error(fmt::format("Authentication Response: {}", response.message));
    ClientReject();
    rooms::ShowTip(platform::Term(response.message));
}

}  // namespace RidizuZO
