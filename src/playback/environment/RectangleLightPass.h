#pragma once

#include <cstdint>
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

    /// Once a frame. `frame` counts the pictures that have reached the texture: the picture is reduced, with its
    /// mipmaps, only when the texture or its count changes, which for a film is far less often than the headset's
    /// frames.
    void Execute(const std::shared_ptr<Texture>& picture, std::int64_t frame, const RectangleLight& light,
                 std::span<const std::shared_ptr<Material>> materials);

private:
    struct Picture {
        const Texture* texture = nullptr;
        std::uint32_t handle = 0;
        std::int64_t frame = -1;

        bool operator==(const Picture&) const = default;
    };

    RenderTarget _lightTexture;
    Picture _reduced;
};

}  // namespace RidizuZO
