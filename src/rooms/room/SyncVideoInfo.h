#pragma once

#include <string>

#include "platform/net/replica/Wire.h"

namespace RidizuZO {

/// One video of a room: its play address and the name shown, on the wire in that order.
struct SyncVideoInfo {
    std::string videoUrl;
    std::string videoName;

    void Write(platform::net::NetWriter& out) const {
        out.Put(videoUrl);
        out.Put(videoName);
    }
    void Read(platform::net::NetReader& in) {
        in.Get(videoUrl);
        in.Get(videoName);
    }
    bool operator==(const SyncVideoInfo&) const = default;
};

}  // namespace RidizuZO
