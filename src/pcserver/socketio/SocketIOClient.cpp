#include "pcserver/socketio/SocketIOClient.h"

#include "foundation/LogHelper.h"
#include "platform/core/Console.h"
#include "platform/net/WebSocketClient.h"

namespace RidizuZO::SocketIO {
namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Drains a client's queue on the main thread once a frame, and goes when its run of the client has ended.
class SocketIOEventEmitter final : public Component {
public:
    SocketIOEventEmitter(SocketIOClient& socket, std::shared_ptr<std::atomic<bool>> shouldRun)
        : _socket(&socket), _shouldRun(std::move(shouldRun)) {}

private:
    void Update() override {
        _socket->DispatchQueued();
        if (!*_shouldRun) Object().Destroy();
    }
    void OnDestroy() override {
        if (*_shouldRun) _socket->Close();
    }

    SocketIOClient* _socket;
    std::shared_ptr<std::atomic<bool>> _shouldRun;
};

}  // namespace

void SocketIOEvent::Acknowledge(const Json& values) {
    if (!ack) return platform::console::Error("The server doesn't expect an acknowledgement for event " + Name);
    if (ackSent) return platform::console::Error("Event " + Name + " has already been acknowledged");
    ackSent = true;
    ack(values);
}

SocketIOConnection::SocketIOConnection(std::string uri, int connectTimeoutMS)
    : _uri(std::move(uri)), _connectTimeoutMS(connectTimeoutMS) {
    const std::string scheme = _uri.substr(0, _uri.find("://"));
    if (scheme != "ws" && scheme != "wss") throw std::invalid_argument("Protocol " + scheme + " is invalid");
}

SocketIOConnection::~SocketIOConnection() {
    _shouldRun = false;
    if (_thread.joinable()) _thread.join();
}

bool SocketIOConnection::IsAlive() const {
    if (!_isThreadRunning) return false;
    std::lock_guard lock(_socketLock);
    return _socket && _socket->IsOpen();
}

void SocketIOConnection::Connect() {
    if (IsAlive()) return LogHelper::Info("SocketIOConnection connection is already alive");
    if (_thread.joinable()) {
        _shouldRun = false;
        _thread.join();
    }
    {
        std::lock_guard lock(_synchronizationQueueLock);
        _synchronizationQueue.clear();
    }
    _shouldRun = true;
    _isThreadRunning = true;
    _thread = std::thread([this] { RunSocketThread(); });
}

void SocketIOConnection::Close() {
    LogHelper::Info("SocketIOConnection Close");
    std::lock_guard lock(_synchronizationQueueLock);
    _synchronizationQueue.emplace_back([this] {
        LogHelper::Info("SocketIOConnection Close shouldRun = false");
        _shouldRun = false;
    });
}

void SocketIOConnection::Send(SocketIOPacket packet) {
    std::lock_guard lock(_synchronizationQueueLock);
    _synchronizationQueue.emplace_back([this, packet = std::move(packet)] {
        std::lock_guard socketLock(_socketLock);
        if (!_socket) return;
        _socket->Send(packet.Encode());
        for (const std::string& attachment : packet.Attachments) {
            _socket->SendBinary(SocketIOPacket::BinaryPacket(attachment));
        }
    });
}

void SocketIOConnection::RunSocketThread() {
    LogHelper::Info("SocketIOConnection RunSocketThread Start");
    _hasEngineHandshake = false;
    _hasSocketHandshake = false;
    _pingInterval = 25000;
    _pingTimeout = 60000;
    _lastPingMs = NowMs();
    _lastPongMs = NowMs();
    _incomplete.reset();
    {
        platform::WebSocketHandlers handlers{
            .onMessage = [this](std::string_view message, bool binary) { TakeFrame(message, binary); },
            .onError =
                [this](const std::string& error) {
                    LogHelper::Debug("SocketIOConnect: RunSocketThread: webSocket OnError error: {}", error);
                    if (OnError) OnError(SocketIOException("WebSocket Error: " + error));
                },
            .onClose =
                [this](int, const std::string&) {
                    LogHelper::Info("SocketIOConnect: RunSocketThread: webSocket OnCLose");
                    _shouldRun = false;
                }};
        auto socket =
            std::make_shared<platform::WebSocketClient>(platform::WebSocketOptions{.url = _uri}, std::move(handlers));
        std::lock_guard lock(_socketLock);
        _socket = std::move(socket);
    }
    const std::int64_t start = NowMs();
    while (_shouldRun) {
        if (_hasEngineHandshake && NowMs() - _lastPingMs >= _pingInterval) {
            std::lock_guard lock(_socketLock);
            _socket->Send(SocketIOPacket::Ping().Encode());
            _lastPingMs = NowMs();
        }
        if (_hasSocketHandshake) {
            std::lock_guard lock(_synchronizationQueueLock);
            while (!_synchronizationQueue.empty() && _shouldRun) {
                const auto step = std::move(_synchronizationQueue.front());
                _synchronizationQueue.pop_front();
                step();
            }
        } else if (NowMs() - start >= _connectTimeoutMS) {
            LogHelper::Info("SocketIOConnection: RunSocketThread: didn't receive socket handshake within {} MS",
                            _connectTimeoutMS);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::shared_ptr<platform::WebSocketClient> socket;
    {
        std::lock_guard lock(_socketLock);
        socket = std::move(_socket);
    }
    if (socket) socket->Close();
    socket.reset();  // Waits for the socket's thread, after which no handler of it runs.
    _isThreadRunning = false;
    const bool wasOpen = _hasSocketHandshake;
    if (wasOpen) {
        if (OnClose) OnClose();
    } else if (OnConnectFailed) {
        OnConnectFailed();
    }
}

void SocketIOConnection::TakeFrame(std::string_view frame, bool binary) {
    LogHelper::Info("SocketIOConnect: RunSocketThread: webSocket OnMessage e.IsText : {}", binary ? "False" : "True");
    if (binary) {
        if (!_incomplete) return;
        _incomplete->Attachments.emplace_back(frame);
        if (_incomplete->IsComplete()) TakePacket(*std::exchange(_incomplete, std::nullopt));
        return;
    }
    try {
        SocketIOPacket packet = SocketIOPacket::Parse(frame);
        if (packet.IsComplete()) {
            TakePacket(std::move(packet));
        } else {
            _incomplete = std::move(packet);
        }
    } catch (const SocketIOException& error) {
        LogHelper::Warning("SocketIOConnect: RunSocketThread: webSocket OnMessage Error  : {}", error.what());
        if (OnError) OnError(error);
    }
}

void SocketIOConnection::TakePacket(SocketIOPacket packet) {
    switch (packet.EnginePacketType) {
        case EngineIOPacketType::OPEN: {
            const Json& data = packet._data;
            if (data.is_object()) {
                _pingInterval = data.value("pingInterval", 25000);
                _pingTimeout = data.value("pingTimeout", 60000);
            }
            _lastPingMs = NowMs() - _pingInterval;  // The first ping goes at once.
            _lastPongMs = NowMs();
            _hasEngineHandshake = true;
            return;
        }
        case EngineIOPacketType::PONG: _lastPongMs = NowMs(); return;
        case EngineIOPacketType::CLOSE: _shouldRun = false; return;
        case EngineIOPacketType::MESSAGE: break;
        default: return;
    }
    switch (packet.SocketPacketType) {
        case SocketIOPacketType::CONNECT:
            if (!_hasSocketHandshake.exchange(true) && OnOpen) OnOpen();
            return;
        case SocketIOPacketType::DISCONNECT: _shouldRun = false; return;
        case SocketIOPacketType::EVENT:
        case SocketIOPacketType::BINARY_EVENT:
            if (OnEvent) OnEvent(std::move(packet));
            return;
        case SocketIOPacketType::ACK:
        case SocketIOPacketType::BINARY_ACK:
            if (OnAck) OnAck(std::move(packet));
            return;
        case SocketIOPacketType::ERROR:
            if (OnError) OnError(SocketIOException(packet._data.dump()));
            return;
        default: return;
    }
}

SocketIOClient::SocketIOClient(const std::string& url, int connectTimeoutMS, int ackExpireTimeMS)
    : _connection(
          std::make_unique<SocketIOConnection>(url + "/socket.io/?EIO=4&transport=websocket", connectTimeoutMS)),
      _ackExpire(ackExpireTimeMS) {
    _connection->OnOpen = [this] { Queue([this] { OnOpen.Raise(); }); };
    const auto ended = [this](bool wasOpen) {
        const auto emitter = _emitterShouldRun;
        Queue([this, emitter, wasOpen] {
            if (emitter) *emitter = false;
            (wasOpen ? OnClose : OnConnectFailed).Raise();
            Reset();
        });
    };
    _connection->OnConnectFailed = [ended] { ended(false); };
    _connection->OnClose = [ended] { ended(true); };
    _connection->OnError = [this](const SocketIOException& error) { Queue([this, error] { OnError.Raise(error); }); };
    _connection->OnEvent = [this](SocketIOPacket packet) { HandleEvent(std::move(packet)); };
    _connection->OnAck = [this](SocketIOPacket packet) { HandleAck(std::move(packet)); };
}

SocketIOClient::~SocketIOClient() {
    if (_emitterShouldRun) *_emitterShouldRun = false;
    if (_emitter) _emitter->Destroy();
    _connection.reset();  // Joins its thread, after which nothing more is queued.
}

void SocketIOClient::Connect() {
    if (IsAlive()) return LogHelper::Info("Socket is still alive - can't call Connect()");
    if (_emitterShouldRun) *_emitterShouldRun = false;
    _emitterShouldRun = std::make_shared<std::atomic<bool>>(true);
    SceneObject& emitter = SceneObject::Create("SocketIO Event Emitter");
    emitter.Add<SocketIOEventEmitter>(*this, _emitterShouldRun);
    _emitter = emitter;
    _connection->Connect();
}

void SocketIOClient::Close() {
    LogHelper::Info("SocketIOClient Close");
    _connection->Close();
}

int SocketIOClient::On(const std::string& name, Handler handler) {
    LogHelper::Info("SocketIOClient On");
    _eventHandlers[name].emplace_back(++_nextHandlerId, std::move(handler));
    return _nextHandlerId;
}

void SocketIOClient::Off(const std::string& name, int handler) {
    LogHelper::Info("SocketIOClient Off");
    auto& handlers = _eventHandlers[name];
    const auto found = std::ranges::find(handlers, handler, &std::pair<int, Handler>::first);
    if (found != handlers.end()) handlers.erase(found);
}

void SocketIOClient::Emit(const std::string& name, const Json& values) {
    LogHelper::Info("SocketIOClient Emit");
    _connection->Send(SocketIOPacket::Event(name, values));
}

void SocketIOClient::Emit(const std::string& name, std::function<void(const Json&)> ack, const Json& values) {
    _connection->Send(SocketIOPacket::Event(name, values, _nextEventID));
    _ackHandlers[_nextEventID] = {std::move(ack), std::chrono::steady_clock::now()};
    ++_nextEventID;
}

void SocketIOClient::Reset() {
    _nextEventID = 0;
    _ackHandlers.clear();
    std::lock_guard lock(_synchronizationQueueLock);
    _synchronizationQueue.clear();
}

void SocketIOClient::Queue(std::function<void()> step) {
    std::lock_guard lock(_synchronizationQueueLock);
    _synchronizationQueue.push_back(std::move(step));
}

void SocketIOClient::DispatchQueued() {
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(_synchronizationQueueLock);
            if (_synchronizationQueue.empty()) break;
            step = std::move(_synchronizationQueue.front());
            _synchronizationQueue.pop_front();
        }
        const std::weak_ptr<bool> alive = _alive;
        step();
        if (alive.expired()) return;  // A handler let go of the client.
    }
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(_ackHandlers, [&](const auto& entry) { return now - entry.second.Timestamp >= _ackExpire; });
}

void SocketIOClient::HandleEvent(SocketIOPacket packet) {
    LogHelper::Info("SocketIOClient HandleEvent");
    const std::optional<Json> data = packet.Data();
    if (!data || !data->is_array() || data->empty() || !(*data)[0].is_string()) return;
    SocketIOEvent event{.Name = (*data)[0].get<std::string>()};
    for (std::size_t i = 1; i < data->size(); ++i) event.Data.push_back((*data)[i]);
    if (packet.ID >= 0) {
        event.ack = [this, id = packet.ID](const Json& values) { _connection->Send(SocketIOPacket::Ack(id, values)); };
    }
    Queue([this, event = std::move(event)]() mutable {
        const auto found = _eventHandlers.find(event.Name);
        if (found == _eventHandlers.end()) return;
        const auto handlers = found->second;
        for (const auto& [id, handler] : handlers) {
            if (handler) handler(event);
        }
    });
}

void SocketIOClient::HandleAck(SocketIOPacket packet) {
    const Json data = packet.Data().value_or(Json::array());
    LogHelper::Debug("SocketIOClient HandleAck packet Data : {}", data.dump());
    Queue([this, id = packet.ID, data] {
        const auto found = _ackHandlers.find(id);
        if (found == _ackHandlers.end()) return;
        const auto handler = std::move(found->second.Handler);
        _ackHandlers.erase(found);
        if (handler) handler(data);
    });
}

}  // namespace RidizuZO::SocketIO
