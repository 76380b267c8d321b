#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {

/// Opens and closes a dialog: it slides towards the viewer as it fades in, and back as it fades out.
class PopupAnimation final : public Component {
public:
    /// Shows its object.
    void PopAnimation();
    /// Hides its object when the slide is over.
    void UnPopAnimation();

    float AnimationStartPosZ = theme::DialogClosedZ;
    float AnimationEndPosZ = theme::DialogOpenZ;
    float MoveAnimationTime = 0.2f;
    float FadeOnAnimationTime = 0.1f;
    float FadeOffAnimationTime = 0.1f;

private:
    void Play(float fromZ, float toZ, float toAlpha, float fadeTime);

    Tween _slide;
    Tween _fade;
};

}  // namespace RidizuZO
