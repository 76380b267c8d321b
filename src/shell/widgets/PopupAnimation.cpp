#include "shell/widgets/PopupAnimation.h"

#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO {

void PopupAnimation::PopAnimation() {
    Play(AnimationStartPosZ, AnimationEndPosZ, 1, FadeOnAnimationTime);
}

void PopupAnimation::UnPopAnimation() {
    Play(AnimationEndPosZ, AnimationStartPosZ, 0, FadeOffAnimationTime);
    _slide.OnComplete([this] { Object().SetActive(false); });
}

void PopupAnimation::Play(float fromZ, float toZ, float toAlpha, float fadeTime) {
    // Or a dialog that is opened again while it closes would be hidden by the end of the closing.
    _slide.Kill();
    _fade.Kill();
    auto& group = Object().GetOrAdd<CanvasGroup>();
    group.SetAlpha(1 - toAlpha);
    Object().SetLocalPosition({Vector2(Object().LocalPosition()), fromZ});
    _slide = TweenLocalZ(Object(), toZ, MoveAnimationTime);
    _fade = TweenAlpha(group, toAlpha, fadeTime);
    Object().SetActive(true);
}

}  // namespace RidizuZO
