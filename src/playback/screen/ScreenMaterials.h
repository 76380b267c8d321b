#pragma once

#include <memory>

#include "foundation/ConstValue.h"
#include "platform/render/Material.h"

namespace RidizuZO {

/// Something of which each eye has its own.
template <class T>
struct EyePair {
    T left;
    T right;

    /// Both, for a loop.
    std::array<T, 2> Both() const { return {left, right}; }
};

/// The materials that pick each eye's part of the frame. "Left" is the part that was filmed for the left eye,
/// whichever eye is shown it.
class ScreenMaterials {
public:
    using Pair = EyePair<std::shared_ptr<Material>>;

    ScreenMaterials();

    /// Those that draw a projection.
    const Pair& For(TextureCategory category, TextureAngleType angleType) const;

    void SetTexture(const std::shared_ptr<Texture>& frame);
    void ResetTilingAndOffset(bool isFullScreenSbs);

    /// Changes nothing for a triple that is no layout.
    void SetShaderProperty(const ConstValue::TextureType& type);
    void SetDomeTiling(TextureDirection direction);

    /// Moves the flat left picture to the left and the right one to the right, by a share of the frame's width.
    void SetHorizontalOffset(float share);

    /// The screen is a backdrop: it comes after the environment, which never hides it, and before everything else.
    static constexpr RenderState State{.queue = queue::Background + 500, .cull = CullMode::Off, .depthTest = false};

private:
    void SetPlane(TextureDirection direction);
    void SetSphere(const ConstValue::TextureType& type);

    Pair _plane;
    Pair _sphere;
    Pair _dome;
};

}  // namespace RidizuZO
