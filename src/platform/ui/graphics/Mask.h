#pragma once

#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/layout/RectTransform.h"

namespace platform {

/// While it is enabled, what is below its object is drawn and hit only inside the object's rectangle. Masks nest; of
/// several with rounded corners, only the innermost rounds. `Graphic::SetMaskable` opts out.
class Mask final : public Component {
public:
    explicit Mask(float radius = 0) : _radius(radius) {}

    float Radius() const { return _radius; }

private:
    void OnAdded() override { RectOf(*this); }
    void OnEnable() override { Canvas::Invalidate(Object()); }
    void OnDisable() override { Canvas::Invalidate(Object()); }

    float _radius;
};

}  // namespace platform
