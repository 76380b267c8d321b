#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/core/Maths.h"
#include "platform/headset/InputState.h"

namespace RidizuZO {

/// One sample of a member's body, relative to where the member stands: the head, and each hand when it is seen.
struct BodyPose {
    Pose head;
    Sided<std::optional<Pose>> hands;
};

/// The bytes of the body stream that members' headsets send each other about twelve times a second.
///
/// A packet is a version byte, a byte of flags for the hands that are seen, then the head's and each seen hand's
/// position and rotation as little-endian floats. A packet from a peer is checked for its length, for finite values
/// and for a place within reach of the member, and a rotation is made whole again.
namespace bodystream {

inline constexpr std::uint8_t Version = 1;
/// Farther than this from where a member stands, a part is out of reach: the packet is refused.
inline constexpr float Reach = 4;

std::vector<std::uint8_t> Write(const BodyPose& pose);
/// Nothing for a packet that is not a whole, sound one.
std::optional<BodyPose> Read(std::span<const std::uint8_t> packet);

}  // namespace bodystream
}  // namespace RidizuZO
