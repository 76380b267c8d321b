#include "platform/native/player/ArrivalRate.h"

#include <nlohmann/json.hpp>

#include "platform/native/player/Mpv.h"
#include "platform/native/smb/SmbStream.h"

namespace platform {

std::int64_t ArrivalRate::Now(const Mpv& mpv) {
    const std::int64_t estimate = mpv.GetInt("cache-speed").value_or(0);
    // The end of what is read ahead and the bytes held move only as packets come in; playing from them moves
    // neither.
    const auto state = nlohmann::json::parse(mpv.GetString("demuxer-cache-state").value_or(""), nullptr, false);
    std::string held;
    if (state.is_object()) {
        for (const char* key : {"cache-end", "total-bytes", "file-cache-bytes"}) {
            if (const auto value = state.find(key); value != state.end()) held += value->dump() + " ";
        }
    }
    // An SMB film comes in blocks, whose bytes arrive long before the player has the block.
    held += std::to_string(smb::PlayerBytesReceived());
    const auto now = Clock::now();
    const std::scoped_lock guard(_lock);
    if (held != _held) {
        _held = std::move(held);
        _grewAt = now;
    }
    return now - _grewAt < Quiet ? estimate : 0;
}

}  // namespace platform
