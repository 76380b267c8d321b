#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// A box around its object that notices fingertips. Two fingers in it count as one.
class HandUICollider final : public Component {
public:
    explicit HandUICollider(Vector3 size) : _size(size) {}

    /// Neither is raised when the box is hidden.
    Event<> OnEnter;
    Event<> OnExit;

private:
    void Update() override;
    void OnDisable() override { _isTouched = false; }

    Vector3 _size;
    bool _isTouched = false;
};

}  // namespace RidizuZO
