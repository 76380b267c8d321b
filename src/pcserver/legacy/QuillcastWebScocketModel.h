#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pcserver/legacy/LegacyCommands.h"
#include "platform/core/Event.h"

namespace RidizuZO {

namespace SocketIO {
class SocketIOClient;
struct SocketIOEvent;
}  // namespace SocketIO

/// The session with one older PC server over Socket.IO: commands go out as "clientMessage", and each
/// "serverMessage" that names a known command comes back to the callback. Main thread.
class QuillcastWebScocketModel {
public:
    using Callback = std::function<void(LegacyCommands::ServerCammandType, const LegacyCommands::Json& data)>;

    QuillcastWebScocketModel();
    ~QuillcastWebScocketModel();

    /// The commands sent meanwhile wait until the server has said CONNECT.
    void InitWebSocket(const std::string& address, Callback callback);
    void CloseWebSocket();
    bool IsSocketAlive() const;
    void SendMessageToServer(const LegacyCommands::Json& command);
    /// Empty once the session failed, closed or reported an error.
    const std::string& Address() const { return _address; }

private:
    void ReceiveServerMessage(SocketIO::SocketIOEvent& event);

    platform::Subscriber _subscriber;  // Outlives the client, whose events it follows.
    std::unique_ptr<SocketIO::SocketIOClient> _socketClient;
    Callback _messageReceivedCallback;
    std::string _address;
};

}  // namespace RidizuZO
