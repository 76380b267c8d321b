/*
 * Turns Socket.IO text frames into packets and back, and moves raw bytes between the JSON data and
 * the attachment list. Parse reads only the text frame; whoever receives the binary frames appends
 * them to Attachments, and Data gives nothing until enough are there. In the other direction Event
 * and Ack pull the bytes out of their values first, because the count decides the packet type.
 * Encode then writes the text frame alone, so each attachment has to follow as a frame from
 * BinaryPacket.
 */
#include "pcserver/socketio/SocketIOPacket.h"

#include <charconv>
#include <functional>

namespace RidizuZO::SocketIO {
namespace {

using Replacement = std::function<std::optional<Json>(const Json&)>;

/// Offers each value below `node` to `replace`; a value that it replaces is not walked into.
void ReplaceData(Json& node, const Replacement& replace) {
    // Scalars end the recursion. The node passed in is never offered itself, so a placeholder has
    // to sit inside the array or object.
    if (!node.is_object() && !node.is_array()) return;
    for (auto& child : node) {
        if (auto replaced = replace(child)) {
            child = std::move(*replaced);
        } else {
            ReplaceData(child, replace);
        }
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Walks the header from left to right, with `at` on the first character not yet read.
// "451-/pc,12[...]" gives MESSAGE, BINARY_EVENT, one attachment, namespace "/pc", id 12, and the
// rest as data.
SocketIOPacket SocketIOPacket::Parse(std::string_view frame) {
    try {
        SocketIOPacket packet;
        if (frame.empty() || !IsDigit(frame[0])) throw std::invalid_argument("no packet type");
        packet.EnginePacketType = static_cast<EngineIOPacketType>(frame[0] - '0');
        std::size_t at = 1;
        if (packet.EnginePacketType == EngineIOPacketType::MESSAGE) {
            if (frame.size() < 2 || !IsDigit(frame[1])) throw std::invalid_argument("no message type");
            packet.SocketPacketType = static_cast<SocketIOPacketType>(frame[1] - '0');
            at = 2;
            if (packet.SocketPacketType == SocketIOPacketType::BINARY_EVENT ||
                packet.SocketPacketType == SocketIOPacketType::BINARY_ACK) {
                const std::size_t dash = frame.find('-', at);
                if (dash == std::string_view::npos) throw std::invalid_argument("no attachment count");
                const auto [end, error] =
                    std::from_chars(frame.data() + at, frame.data() + dash, packet.numAttachments);
                // The number must fill the whole space before the dash, so "452x-" is refused
                // although it starts with a valid 2.
                if (error != std::errc() || end != frame.data() + dash)
                    throw std::invalid_argument("bad attachment count");
                at = dash + 1;
            }
            // Without a leading slash the namespace keeps its default, "/".
            if (at < frame.size() && frame[at] == '/') {
                const std::size_t comma = frame.find(',', at);
                if (comma == std::string_view::npos) throw std::invalid_argument("no end of namespace");
                packet.Nsp = std::string(frame.substr(at, comma - at));
                at = comma + 1;
            }
            // Data is an array or object in this dialect, so a digit here can only start an id.
            // Without one the id stays -1.
            if (at < frame.size() && IsDigit(frame[at])) {
                std::size_t end = at;
                while (end < frame.size() && IsDigit(frame[end])) ++end;
                const auto [last, error] = std::from_chars(frame.data() + at, frame.data() + end, packet.ID);
                if (error != std::errc()) throw std::invalid_argument("bad id");
                at = end;
            }
        }
        if (at < frame.size()) {
            Json data = Json::parse(frame.substr(at));
            // A null payload leaves the empty array in place, the same as no payload at all.
            if (!data.is_null()) packet._data = std::move(data);
        }
        return packet;
    } catch (const std::exception& error) {
        // JSON errors end up here too, so callers have a single exception type to catch.
        throw SocketIOException("Failed to parse packet: " + std::string(frame) + " (" + error.what() + ")");
    }
}

// An event with id 3 and the data ["play", 5] starts with "423": 4 for MESSAGE, 2 for EVENT, then
// the id. Other engine packets are their type digit alone, so a ping is "2".
std::string SocketIOPacket::Encode() const {
    std::string frame = std::to_string(static_cast<int>(EnginePacketType));
    if (EnginePacketType != EngineIOPacketType::MESSAGE) return frame;
    frame += std::to_string(static_cast<int>(SocketPacketType));
    if (SocketPacketType == SocketIOPacketType::BINARY_EVENT || SocketPacketType == SocketIOPacketType::BINARY_ACK) {
        frame += std::to_string(numAttachments) + "-";
    }
    if (!Nsp.empty() && Nsp != "/") frame += Nsp + ",";
    if (ID >= 0) frame += std::to_string(ID);
    if (_data.is_array() && !_data.empty()) frame += _data.dump(2);
    return frame;
}

SocketIOPacket SocketIOPacket::Ping() {
    return {.EnginePacketType = EngineIOPacketType::PING};
}

SocketIOPacket SocketIOPacket::Event(const std::string& name, const Json& values, int id) {
    SocketIOPacket packet{
        .EnginePacketType = EngineIOPacketType::MESSAGE, .SocketPacketType = SocketIOPacketType::EVENT, .ID = id};
    packet._data = Json::array({name});
    // The arguments are spread after the name: "seek" with [10, true] becomes ["seek", 10, true].
    for (const Json& value : values) packet._data.push_back(value);
    packet.ExtractBinary();
    if (packet.numAttachments > 0) packet.SocketPacketType = SocketIOPacketType::BINARY_EVENT;
    return packet;
}

SocketIOPacket SocketIOPacket::Ack(int id, const Json& values) {
    SocketIOPacket packet{
        .EnginePacketType = EngineIOPacketType::MESSAGE, .SocketPacketType = SocketIOPacketType::ACK, .ID = id};
    // A single value is wrapped, since the data of an acknowledgement is a list of arguments.
    packet._data = values.is_array() ? values : Json::array({values});
    packet.ExtractBinary();
    if (packet.numAttachments > 0) packet.SocketPacketType = SocketIOPacketType::BINARY_ACK;
    return packet;
}

std::string SocketIOPacket::BinaryPacket(std::string_view bytes) {
    std::string frame(1, '\x04');
    frame += bytes;
    return frame;
}

void SocketIOPacket::ExtractBinary() {
    const auto replace = [this](const Json& value) -> std::optional<Json> {
        if (!value.is_binary()) return std::nullopt;
        const auto& bytes = value.get_binary();
        // The index is taken before the append, so the first attachment is number 0 and matches
        // its place in the list.
        const int index = static_cast<int>(Attachments.size());
        Attachments.emplace_back(bytes.begin(), bytes.end());
        Json placeholder;
        placeholder["_placeholder"] = true;
        placeholder["num"] = index;
        return placeholder;
    };
    ReplaceData(_data, replace);
    numAttachments = static_cast<int>(Attachments.size());
}

// Works on a copy, so the placeholders in `_data` survive and the call can be repeated.
std::optional<Json> SocketIOPacket::Data() const {
    if (!IsComplete()) return std::nullopt;
    Json data = _data;
    const auto replace = [this](const Json& value) -> std::optional<Json> {
        if (!value.is_object()) return std::nullopt;
        const auto mark = value.find("_placeholder");
        const auto num = value.find("num");
        if (mark == value.end() || !mark->is_boolean() || !mark->get<bool>()) return std::nullopt;
        if (num == value.end() || !num->is_number_integer()) return std::nullopt;
        const auto index = num->get<std::int64_t>();
        // A number with no attachment behind it leaves the placeholder object in the data as it
        // came.
        if (index < 0 || index >= static_cast<std::int64_t>(Attachments.size())) return std::nullopt;
        const std::string& frame = Attachments[static_cast<std::size_t>(index)];
        // Drops the leading byte of a received frame. An empty frame is left alone, because substr
        // past the end throws.
        const std::string_view bytes = std::string_view(frame).substr(frame.empty() ? 0 : 1);
        return Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    };
    ReplaceData(data, replace);
    return data;
}

}  // namespace RidizuZO::SocketIO
