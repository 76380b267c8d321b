#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/net/replica/NetworkConnection.h"
#include "platform/net/replica/Wire.h"

namespace platform::net {

/// The handlers of one side by message identity. A handler reads its message whole, or throws `WireError`.
class MessageHandlers {
public:
    using Read = std::function<void(NetworkConnection&, NetReader&)>;

    template <NetMessage T>
    void Register(std::function<void(NetworkConnection&, T&)> handler, bool requiresAuthentication) {
        _handlers[MessageIdOf<T>] = {.read =
                                         [handler = std::move(handler)](NetworkConnection& sender, NetReader& in) {
                                             T message;
                                             message.Read(in);
                                             in.ExpectEnd();
                                             handler(sender, message);
                                         },
                                     .requiresAuthentication = requiresAuthentication,
                                     .name = std::string(T::Name)};
    }
    template <NetMessage T>
    void Unregister() {
        _handlers.erase(MessageIdOf<T>);
    }

    enum class Outcome { Handled, Unauthenticated, Unknown };
    /// Throws `WireError` for a packet that does not read.
    Outcome Dispatch(NetworkConnection& sender, std::span<const std::uint8_t> packet) const {
        NetReader in(packet);
        const auto id = in.Read<std::uint16_t>();
        const auto found = _handlers.find(id);
        if (found == _handlers.end()) return Outcome::Unknown;
        if (found->second.requiresAuthentication && !sender.isAuthenticated) return Outcome::Unauthenticated;
        // A copy, since a handler may replace its own entry.
        const Read read = found->second.read;
        read(sender, in);
        return Outcome::Handled;
    }

private:
    struct Entry {
        Read read;
        bool requiresAuthentication = true;
        std::string name;
    };
    std::map<std::uint16_t, Entry> _handlers;
};

}  // namespace platform::net
