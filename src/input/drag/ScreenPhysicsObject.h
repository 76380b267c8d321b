#pragma once

#include <string_view>

#include "input/drag/BaseScreenDragableObject.h"
#include "platform/scene/Tween.h"

namespace platform {
class BoxCollider;
}

namespace RidizuZO {

/// The object that carries the flat screen's collider.
inline constexpr std::string_view FlatScreenName = "PlaneL";

/// Drags the flat screen round the viewer, where the environment allows it. In space and on the moon the screen has
/// limits, a little beyond which it can be held, and it springs back from there.
class ScreenPhysicsObject final : public BaseScreenDragableObject {
public:
    ScreenPhysicsObject(SceneObject& cinemaMesh, BoxCollider& collider);

private:
    void Awake() override;
    void LateUpdate() override;

    bool Serves(TextureAngleType angleType) const override { return angleType == TextureAngleType::NoVR; }
    bool HeedsDrag() const override;
    void OnSelect() override;
    void OnDeselect() override;
    void RotateObject(Quaternion yawPitchRotation, Quaternion) override;
    void ReportDrag() const override;

    void SpringToLimitRotation();
    void SpringTo(Vector3 angles);

    Ref<BoxCollider> _box;
    Vector3 _controllerScreenYawPitchRotationOffset;
    Tween _resetTweenerMesh;
};

}  // namespace RidizuZO
