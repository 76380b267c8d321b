#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Prelude.h"
#include "platform/core/Maths.h"
#include "platform/headset/InputState.h"
#include "platform/render/Mesh.h"

namespace RidizuZO {

/// The body that a member has in a room: a head with a headset on it, and two open hands, made in code.
namespace avatar {

/// Each member has a colour of their own, for hair and clothes, picked by their platform id, so that two neighbours
/// are told apart.
Color ColorOf(std::uint64_t platformUserId);

/// Centred on the point between the eyes, looking along z; about 20 cm tall. A face with a headset on, and hair of
/// the member's colour.
std::shared_ptr<Mesh> MakeHead(Color colour);

/// At the wrist, the fingers along z and the palm down: as a hand on a controller lies. A sleeved forearm runs back
/// from the wrist.
std::shared_ptr<Mesh> MakeHand(Side side, Color colour);

/// A seated body in a jumper of the member's colour, below a head at the origin that looks along z: neck, shoulders
/// and upper arms, the torso, and the legs bent over the seat's edge, about 1.2 m from the eyes to the soles.
std::shared_ptr<Mesh> MakeBody(Color colour);

}  // namespace avatar
}  // namespace RidizuZO
