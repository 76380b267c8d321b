#pragma once

#include "foundation/SceneSingleton.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// The reticle at the end of the laser.
class ZorvixPointer final : public SceneSingleton<ZorvixPointer> {
public:
    explicit ZorvixPointer(Image& pointerImage);

    /// A dot, for a controller or a pinch.
    void ShowForController();
    /// A ring that shrinks to the dot's size as the fingers close, from `openness` 1 to 0.
    void ShowForHand(float openness);

    /// Along the ray: at the canvas that it last met, or at the screen while that is dragged.
    float Depth() const;
    /// Where it is in this frame, whether or not it has been moved there yet.
    Vector3 Position() const;
    bool NeedShowPointer() const;

private:
    void SingletonAwake() override;
    void Update() override;

    static constexpr float BaseScale = 0.01f;

    Ref<Image> _pointerImage;
    float _scaleMultiplier = BaseScale;
};

/// The template of the reticle, a root object. It needs the input module.
void BuildPointer(SceneObject& pointer);

}  // namespace RidizuZO
