#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

/// The Socket.IO dialect that older PC servers speak: Engine.IO text framing over a WebSocket, with binary
/// attachments as binary frames whose first byte is 4. Only the PC server's sources include these headers.
namespace RidizuZO::SocketIO {

using Json = nlohmann::ordered_json;

enum class EngineIOPacketType { UNDEFINED = -1, OPEN = 0, CLOSE, PING, PONG, MESSAGE, UPGRADE, NOOP };
enum class SocketIOPacketType { UNDEFINED = -1, CONNECT = 0, DISCONNECT, EVENT, ACK, ERROR, BINARY_EVENT, BINARY_ACK };

struct SocketIOException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One Engine.IO packet, with its Socket.IO content when it is a message. A value of raw bytes in the data stands for
/// an attachment. Any thread, one at a time.
struct SocketIOPacket {
    EngineIOPacketType EnginePacketType = EngineIOPacketType::UNDEFINED;
    SocketIOPacketType SocketPacketType = SocketIOPacketType::UNDEFINED;
    int ID = -1;  ///< Of the acknowledgement; -1 for none.
    std::string Nsp = "/";
    int numAttachments = 0;
    std::vector<std::string> Attachments;  ///< As received, each still led by its byte 4; or as extracted, without.
    Json _data = Json::array();

    /// Throws `SocketIOException`.
    static SocketIOPacket Parse(std::string_view frame);
    std::string Encode() const;

    static SocketIOPacket Ping();
    static SocketIOPacket Event(const std::string& name, const Json& values, int id = -1);
    static SocketIOPacket Ack(int id, const Json& values);
    /// The binary frame of an attachment.
    static std::string BinaryPacket(std::string_view bytes);

    bool IsComplete() const { return static_cast<int>(Attachments.size()) >= numAttachments; }
    /// The data with every placeholder replaced by its attachment; absent while attachments are missing.
    std::optional<Json> Data() const;

private:
    /// Moves every value of raw bytes into `Attachments`, leaving a placeholder.
    void ExtractBinary();
};

}  // namespace RidizuZO::SocketIO
