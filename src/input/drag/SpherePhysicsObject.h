#pragma once

#include "input/drag/BaseScreenDragableObject.h"

namespace RidizuZO {

/// Turns a picture that wraps round the viewer: a whole sphere sideways only, a dome also up and down.
class SpherePhysicsObject final : public BaseScreenDragableObject {
public:
    SpherePhysicsObject(SceneObject& vrMesh, Collider& collider) : BaseScreenDragableObject(vrMesh, collider) {}

private:
    void Update() override;

    bool Serves(TextureAngleType angleType) const override { return angleType != TextureAngleType::NoVR; }
    void OnSelect() override;
    void OnDeselect() override;
    void RotateObject(Quaternion yawPitchRotation, Quaternion yawPitchRotationDelta) override;
    void ReportDrag() const override;
};

}  // namespace RidizuZO
