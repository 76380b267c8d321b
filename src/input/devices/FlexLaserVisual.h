#pragma once

#include <array>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class LineRenderer;
}

namespace RidizuZO {

/// The laser: a short straight beam from its object, which stretches and bends to whatever is dragged.
class FlexLaserVisual final : public Component {
public:
    explicit FlexLaserVisual(LineRenderer& line);

    /// Where the straight beam ends, in the world.
    void SetReticlePoint(Vector3 worldPosition) { _controlEndPoint = worldPosition; }

    /// Once a frame. `localOffset` is the grab point on `selected`, along its axes in metres.
    void UpdateVisual(const SceneObject* selected, Vector3 localOffset);

private:
    Ref<LineRenderer> _line;
    Vector3 _controlEndPoint;
    Vector3 _targetPosition;
    /// The beam's start, bend and end when its points were last made.
    std::array<Vector3, 3> _curveEnds{};
    bool _hadSelection = false;
    float _timeSinceLastSelectionChange = 0;
};

void BuildLaser(SceneObject& laser);

}  // namespace RidizuZO
