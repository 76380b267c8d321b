/*
 * Turns the events of one server and one client into virtual hooks, and lets an authenticator on
 * the same object decide who gets in; without one, each side accepts at once. The constructor sets
 * the callbacks, and a start gives the authenticator its pointer before any start hook runs. Each
 * frame reads the server, then the client, and later sends in the same order.
 */
#include "platform/net/replica/NetworkManager.h"

#include "platform/core/Console.h"
#include "platform/scene/SceneObject.h"

namespace platform::net {

void NetworkAuthenticator::ServerAccept(NetworkConnection& connection) {
    if (_server) _server->Accept(connection);
}

void NetworkAuthenticator::ServerReject(NetworkConnection& connection) {
    if (_server) _server->Reject(connection);
}

void NetworkAuthenticator::ClientAccept() {
    if (_client) _client->Accept();
}

void NetworkAuthenticator::ClientReject() {
    if (_client) _client->Reject();
}

NetworkManager::NetworkManager() {
    _server.OnConnected = [this](NetworkConnection& connection) {
        if (NetworkAuthenticator* authenticator = Authenticator()) {
            // The connection stays unauthenticated until the authenticator calls `ServerAccept`,
            // now or in a later frame.
            authenticator->OnServerAuthenticate(connection);
        } else {
            _server.Accept(connection);
        }
    };
    _server.OnAuthenticated = [this](NetworkConnection& connection) { OnServerConnect(connection); };
    _server.OnDisconnected = [this](NetworkConnection& connection) { OnServerDisconnect(connection); };
    _client.OnConnected = [this] {
        if (NetworkAuthenticator* authenticator = Authenticator()) {
            authenticator->OnClientAuthenticate();
        } else {
            _client.Accept();
        }
    };
    _client.OnAuthenticated = [this] { OnClientConnect(); };
    _client.OnDisconnected = [this] { ClientEnded(); };
}

NetworkManager::~NetworkManager() {
    // Members are destroyed after this body, when the derived class is already gone; a client that
    // ends then must not reach `ClientEnded` and its hooks.
    _client.OnDisconnected = {};
}

NetworkAuthenticator* NetworkManager::Authenticator() const {
    return Object().Get<NetworkAuthenticator>();
}

bool NetworkManager::StartServer(const std::string& address) {
    if (!_server.Listen(address)) return false;
    if (NetworkAuthenticator* authenticator = Authenticator()) {
        authenticator->_server = &_server;
        authenticator->OnStartServer();
    }
    OnStartServer();
    return true;
}

void NetworkManager::StopServer() {
    if (!_server.IsActive()) return;
    // Hooks come before `Stop`, while the connections and spawned objects still exist.
    if (NetworkAuthenticator* authenticator = Authenticator()) authenticator->OnStopServer();
    OnStopServer();
    _server.Stop();
}

bool NetworkManager::StartClient(const std::string& address) {
    StopClient();
    if (playerPrefab) _client.RegisterTemplate(*playerPrefab);
    for (const Template& recipe : spawnPrefabs) _client.RegisterTemplate(recipe);
    if (NetworkAuthenticator* authenticator = Authenticator()) {
        authenticator->_client = &_client;
        authenticator->OnStartClient();
    }
    OnStartClient();
    // Set before `Connect`, so that a failed attempt still gets its stop hooks.
    _clientRunning = true;
    if (_client.Connect(address)) return true;
    ClientEnded();
    return false;
}

void NetworkManager::StopClient() {
    _client.Disconnect();
}

void NetworkManager::ClientEnded() {
    // Read and cleared in one step: the hooks run once for each start, even when one of them calls
    // `StopClient`.
    if (!std::exchange(_clientRunning, false)) return;
    OnClientDisconnect();
    if (NetworkAuthenticator* authenticator = Authenticator()) authenticator->OnStopClient();
    OnStopClient();
}

void NetworkManager::OnServerDisconnect(NetworkConnection& connection) {
    // `NetworkServer::Drop` repeats this after the hook, so an override that leaves it out still
    // ends with the objects destroyed.
    _server.DestroyPlayerForConnection(connection);
}

void NetworkManager::Update() {
    _server.Update();
    _client.Update();
}

void NetworkManager::LateUpdate() {
    _server.Send();
    _client.Send();
}

void NetworkManager::OnDestroy() {
    StopClient();
    StopServer();
}

}  // namespace platform::net
