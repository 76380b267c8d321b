#pragma once

#include <memory>

#include "foundation/Prelude.h"
#include "platform/render/Texture.h"

namespace RidizuZO {

/// A picture of an environment with its screen lit, taken of a copy that never wakes. Main thread, outside drawing.
std::shared_ptr<Texture> TakePictureOf(SceneModelNames scene, Vector2Int size);

}  // namespace RidizuZO
