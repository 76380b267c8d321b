#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace platform {
class CanvasGroup;
}

namespace RidizuZO {

/// Fades its object in, facing the viewer, while it is near the centre of the view, and out otherwise.
class VisibleInCamera final : public Component {
    void Start() override;
    void Update() override;

    Ref<CanvasGroup> _fadeCanvasGroup;
    Tween _fadeTweener;
    bool _lastIsShow = false;
};

}  // namespace RidizuZO
