// The older PC protocol's frames: any text frame is a packet or the protocol's own error, and a packet that was read
// reads back the same from its own encoding.

#include <cassert>
#include <string_view>

#include "pcserver/socketio/SocketIOPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace RidizuZO::SocketIO;
    const std::string_view frame(reinterpret_cast<const char*>(data), length);
    try {
        SocketIOPacket packet = SocketIOPacket::Parse(frame);
        const std::string again = packet.Encode();
        const SocketIOPacket reread = SocketIOPacket::Parse(again);
        assert(reread.EnginePacketType == packet.EnginePacketType);
        assert(reread.SocketPacketType == packet.SocketPacketType);
        assert(reread.ID == packet.ID && reread.Nsp == packet.Nsp);
        packet.Attachments.push_back(SocketIOPacket::BinaryPacket(frame));
        packet.Data();
    } catch (const SocketIOException&) {
    }
    return 0;
}
