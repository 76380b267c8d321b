#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// Shows its object only while the picture is flat or, with `show` false, only while it is not. The object must start
/// active.
class ShowInNoVRAngle final : public Component {
public:
    explicit ShowInNoVRAngle(bool show) : _show(show) {}

private:
    void Start() override;

    void FollowScreen();
    void Apply(TextureAngleType angle);

    bool _show;
};

}  // namespace RidizuZO
