#pragma once

#include <memory>
#include <string_view>

#include "foundation/Prelude.h"
#include "platform/headset/InputState.h"

namespace platform {
class Mesh;
}

namespace RidizuZO {

/// Where the laser leaves a controller.
inline const Vector3 ControllerMuzzle{0, 0, 0.041f};

/// The controller that comes with a headset model, as `HelperScript::GetDeviceInfo` names it. It aims along z from
/// the middle of its button plate.
std::shared_ptr<Mesh> MakeControllerModel(std::string_view headsetModel, Side side);

}  // namespace RidizuZO
