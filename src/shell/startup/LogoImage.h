#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// The app's mark and name over a loading bar, which is all that shows during start-up.
class LogoImage final : public Component {
public:
    explicit LogoImage(Image& bar);

    /// Fills a further share of the bar, whose whole length is 1.
    void Advance(float share);

private:
    Ref<Image> _bar;
    float _progress = 0;
};

void BuildLogoImage(SceneObject& logo);

}  // namespace RidizuZO
