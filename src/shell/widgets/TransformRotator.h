#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// Keeps its object turning about its own axes.
class TransformRotator final : public Component {
public:
    /// In degrees a second. On a canvas, a negative z turns clockwise.
    explicit TransformRotator(Vector3 speed) : _speed(speed) {}

private:
    void Update() override { Object().SetLocalRotation(Object().LocalRotation() * Euler(_speed * Clock::DeltaTime())); }

    Vector3 _speed;
};

}  // namespace RidizuZO
