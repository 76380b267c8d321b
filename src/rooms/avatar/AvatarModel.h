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

/// Each member has a colour of their own, picked by their platform id, so that two neighbours are told apart.
Color ColorOf(std::uint64_t platformUserId);

/// Centred on the point between the eyes, looking along z; about 20 cm tall.
std::shared_ptr<Mesh> MakeHead(Color skin);

/// At the wrist, the fingers along z and the palm down: as a hand on a controller lies.
std::shared_ptr<Mesh> MakeHand(Side side, Color skin);

}  // namespace avatar
}  // namespace RidizuZO
