// What either end of a room receives: the framework's messages (spawns, states, calls) and the room's own (sign-in,
// the player, the room's context, removals, reasons), each behind its identity, and the room's video list. Whatever
// the bytes, a packet is read whole or refused with a wire error, and one that reads writes back to the same bytes.

#include "rooms/room/RoomMessages.h"

#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/replica/Handlers.h"
#include "platform/net/replica/Messages.h"
#include "platform/net/replica/ReliableUdp.h"
#include "rooms/room/SyncVideoInfo.h"

namespace {

using namespace platform::net;
using namespace RidizuZO::room;

Bytes written;

template <NetMessage T>
void Add(MessageHandlers& handlers) {
    handlers.Register<T>(
        [](NetworkConnection&, T& message) {
            NetWriter out;
            out.Put(MessageIdOf<T>);
            message.Write(out);
            written = out.Take();
        },
        false);
}

MessageHandlers& Handlers() {
    static MessageHandlers handlers = [] {
        MessageHandlers all;
        Add<messages::Spawn>(all);
        Add<messages::Unspawn>(all);
        Add<messages::State>(all);
        Add<messages::Command>(all);
        Add<messages::ClientCall>(all);
        Add<AuthRequestMessage>(all);
        Add<AuthResponseMessage>(all);
        Add<ZorvixAddPlayerMessage>(all);
        Add<ZorvixSetRoomContextMessage>(all);
        Add<ConnectionResponseMessage>(all);
        Add<ZorvixRemovePlayerMessage>(all);
        Add<ZorvixServerRemovePlayerMessage>(all);
        Add<ZorvixDisconnectError>(all);
        return all;
    }();
    return handlers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    const std::span<const std::uint8_t> bytes(data, length);
    static ReliableUdp transport;
    NetworkConnection sender(transport, 1, "fuzz");
    sender.isAuthenticated = true;
    written.clear();
    try {
        if (Handlers().Dispatch(sender, bytes) == MessageHandlers::Outcome::Handled &&
            !std::ranges::equal(written, bytes))
            __builtin_trap();
    } catch (const WireError&) {
    }

    // The room's video list, as the synced list carries it.
    try {
        NetReader in(bytes);
        std::vector<RidizuZO::SyncVideoInfo> list;
        in.Get(list);
        in.ExpectEnd();
        NetWriter out;
        out.Put(list);
        if (!std::ranges::equal(out.Data(), bytes)) __builtin_trap();
    } catch (const WireError&) {
    }
    return 0;
}
