/*
 * Holds the connection to one PC and hands the commands it sends to a callback. InitWebSocket
 * comes first: it creates the client, subscribes to its events and connects. `_address` names the
 * PC of the current session and is cleared as soon as that session fails, closes or is given up.
 */
#include "pcserver/legacy/QuillcastWebScocketModel.h"

#include "foundation/LogHelper.h"
#include "pcserver/socketio/SocketIOClient.h"

namespace RidizuZO {

using namespace LegacyCommands;

QuillcastWebScocketModel::QuillcastWebScocketModel() = default;
QuillcastWebScocketModel::~QuillcastWebScocketModel() = default;

void QuillcastWebScocketModel::InitWebSocket(const std::string& address, Callback callback) {
    LogHelper::Debug("QuillcastWebScocketModel InitWebSocket.");
    _messageReceivedCallback = std::move(callback);
    _address = address;
    // A second call replaces the earlier client along with the callback and the address.
    _socketClient = std::make_unique<SocketIO::SocketIOClient>(address, 30000, 300000);
    SocketIO::SocketIOClient& client = *_socketClient;
    // The subscriptions come before Connect so that no event is missed. The handlers capture
    // `this`, so the model must stay in place while the client can still raise events.
    client.OnOpen.Subscribe(&_subscriber, [this] {
        LogHelper::Info("QuillcastWebScocketModel Socket open!");
        _socketClient->On(ServerEvent, [this](SocketIO::SocketIOEvent& event) { ReceiveServerMessage(event); });
    });
    client.OnConnectFailed.Subscribe(&_subscriber, [this] {
        LogHelper::Info("QuillcastWebScocketModel Socket failed to connect!");
        _address.clear();
    });
    client.OnClose.Subscribe(&_subscriber, [this] {
        LogHelper::Info("QuillcastWebScocketModel Socket closed!");
        _address.clear();
    });
    client.OnError.Subscribe(&_subscriber, [this](const SocketIO::SocketIOException& error) {
        LogHelper::Debug("QuillcastWebScocketModel Socket Error: {}: ", error.what());
        _address.clear();
    });
    client.Connect();
}

void QuillcastWebScocketModel::CloseWebSocket() {
    LogHelper::Debug("QuillcastWebScocketModel CloseWebSocket.");
    // Closed by the headset, it is no longer the session of its PC, even while the close is on its way.
    _address.clear();
    if (_socketClient) _socketClient->Close();
}

bool QuillcastWebScocketModel::IsSocketAlive() const {
    return _socketClient && _socketClient->IsAlive();
}

void QuillcastWebScocketModel::SendMessageToServer(const Json& command) {
    if (!_socketClient) return;
    LogHelper::Debug("Quillcast_Interface send Message command type: {}", command.value("command", ""));
    // The command travels as JSON text in a one-element argument list, whereas the server's own
    // commands arrive as an object.
    _socketClient->Emit(ClientEvent, Json::array({command.dump()}));
}

void QuillcastWebScocketModel::ReceiveServerMessage(SocketIO::SocketIOEvent& event) {
    if (event.Name != ServerEvent) return;
    LogHelper::Debug("QuillcastWebScocketModel ReceiveServerMessage handler.Name : {}", event.Name);
    if (event.Data.empty() || !event.Data[0].is_object()) {
        LogHelper::Warning("Json To CmdBase Object exception, ex.Message: {}", "the first argument is no object");
        return LogHelper::Info("Quillcast receive from server cmdObj is null.");
    }
    // The command must be a text: "6" is read as activePlay, but the bare number 6 counts as an
    // error.
    const Json* command = Find(event.Data[0], "command");
    const ServerCammandType type =
        command && command->is_string() ? ParseCommand(command->get<std::string>()) : ServerCammandType::error;
    if (type == ServerCammandType::error) {
        return LogHelper::Info("Quillcast receive from server, cammandType is Error, return");
    }
    // The callback gets the arguments as they were received, with the server's key spelling and
    // unchecked values, and is never called with `error`.
    if (_messageReceivedCallback) _messageReceivedCallback(type, event.Data);
}

}  // namespace RidizuZO
