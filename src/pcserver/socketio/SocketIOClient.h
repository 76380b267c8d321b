#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/Prelude.h"
#include "pcserver/socketio/SocketIOPacket.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class WebSocketClient;
}

namespace RidizuZO::SocketIO {

/// A named event from the server, with the arguments after its name.
struct SocketIOEvent {
    std::string Name;
    Json Data = Json::array();
    std::function<void(const Json& values)> ack;  ///< Empty when the server asked for no acknowledgement.
    bool ackSent = false;

    bool IsAcknowledgable() const { return ack && !ackSent; }
    /// Reports a second acknowledgement, or one that nobody asked for, on the console.
    void Acknowledge(const Json& values);
};

/// One WebSocket and the thread that drives it: it pings every `pingInterval`, since the server does not, and sends
/// what is queued once the server has said CONNECT by itself. Its events come on its own thread and the socket's.
class SocketIOConnection {
public:
    /// The address must be ws:// or wss://; another throws std::invalid_argument.
    SocketIOConnection(std::string uri, int connectTimeoutMS);
    ~SocketIOConnection();

    bool IsAlive() const;
    void Connect();
    /// Ends the connection once the queued sends have gone.
    void Close();
    void Send(SocketIOPacket packet);

    std::function<void()> OnOpen, OnConnectFailed, OnClose;
    std::function<void(const SocketIOException&)> OnError;
    std::function<void(SocketIOPacket)> OnEvent, OnAck;

    /// How often the last connection was asked to ping, from its handshake, for tests.
    std::chrono::milliseconds PingInterval() const { return std::chrono::milliseconds(_pingInterval.load()); }

private:
    void RunSocketThread();
    void TakeFrame(std::string_view frame, bool binary);
    void TakePacket(SocketIOPacket packet);

    const std::string _uri;
    const int _connectTimeoutMS;
    std::atomic<bool> _shouldRun = false;
    std::atomic<bool> _isThreadRunning = false;
    std::thread _thread;

    // Written by the socket's thread, read by the connection thread.
    std::atomic<bool> _hasEngineHandshake = false;
    std::atomic<bool> _hasSocketHandshake = false;
    std::atomic<int> _pingInterval = 25000;
    std::atomic<int> _pingTimeout = 60000;
    std::atomic<std::int64_t> _lastPingMs = 0;
    std::atomic<std::int64_t> _lastPongMs = 0;

    mutable std::mutex _socketLock;  // Guards `_socket`, which the connection thread replaces.
    std::shared_ptr<platform::WebSocketClient> _socket;

    std::optional<SocketIOPacket> _incomplete;  // Only the socket's thread touches it.

    std::mutex _synchronizationQueueLock;
    std::deque<std::function<void()>> _synchronizationQueue;  // Guarded by the lock, which is held while it runs.
};

/// A Socket.IO session whose events, acknowledgements and state changes all reach the main thread, through an
/// object that pumps them once a frame. Main thread.
class SocketIOClient {
public:
    using Handler = std::function<void(SocketIOEvent&)>;

    /// Connects to `url` + "/socket.io/?EIO=4&transport=websocket".
    SocketIOClient(const std::string& url, int connectTimeoutMS, int ackExpireTimeMS);
    ~SocketIOClient();

    bool IsAlive() const { return _connection->IsAlive(); }
    void Connect();
    void Close();

    /// A handler added twice runs twice. The number takes it off again.
    int On(const std::string& name, Handler handler);
    void Off(const std::string& name, int handler);
    void Emit(const std::string& name, const Json& values = Json::array());
    void Emit(const std::string& name, std::function<void(const Json&)> ack, const Json& values = Json::array());
    /// Forgets every acknowledgement awaited, and every step not yet delivered.
    void Reset();

    Event<> OnOpen, OnConnectFailed, OnClose;
    Event<const SocketIOException&> OnError;

    /// Runs what the socket's threads queued; the pump calls it once a frame.
    void DispatchQueued();

private:
    struct AckHandler {
        std::function<void(const Json&)> Handler;
        std::chrono::steady_clock::time_point Timestamp;
    };

    void Queue(std::function<void()> step);
    void HandleEvent(SocketIOPacket packet);
    void HandleAck(SocketIOPacket packet);

    std::unique_ptr<SocketIOConnection> _connection;
    const std::chrono::milliseconds _ackExpire;
    std::shared_ptr<std::atomic<bool>> _emitterShouldRun;  // The pump of the latest `Connect`.
    Ref<SceneObject> _emitter;

    int _nextEventID = 0;
    int _nextHandlerId = 0;
    std::map<std::string, std::vector<std::pair<int, Handler>>> _eventHandlers;
    std::map<int, AckHandler> _ackHandlers;

    std::mutex _synchronizationQueueLock;
    std::deque<std::function<void()>> _synchronizationQueue;  // Guarded by the lock, which is never held while it runs.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // Lets queued steps see that the client is gone.
};

}  // namespace RidizuZO::SocketIO
