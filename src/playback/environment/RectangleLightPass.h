#pragma once

#include <memory>
#include <span>

#include "foundation/Prelude.h"
#include "platform/render/RenderTarget.h"

namespace RidizuZO {

/// The screen as a lamp.
struct RectangleLight {
    Pose worldFromScreen;
    Vector2 size;
    float multiplier = 1;
    float ambient = 0;  ///< Linear light that is everywhere, whatever the screen shows.
};

/// Lets the picture light a room: reduces it to a small texture, and hands that and the screen's rectangle to the
/// room's materials, whose shaders read them in `SceneryLight.glsl`.
class RectangleLightPass {
public:
    RectangleLightPass();

    /// Once a frame.
    void Execute(const std::shared_ptr<Texture>& picture, const RectangleLight& light,
                 std::span<const std::shared_ptr<Material>> materials);

private:
    RenderTarget _lightTexture;
};

}  // namespace RidizuZO
