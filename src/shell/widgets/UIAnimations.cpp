/*
 * Runs both animations through `_seq`, which each of them kills before storing its own.
 */
#include "shell/widgets/UIAnimations.h"

#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO {
namespace {

constexpr float MinScale = 0.8f;
constexpr float AnimationTime = 0.1f;

}  // namespace

void UIAnimations::AppearAnimation(float delayTime) {
    _seq.Kill();
    // Set before the activation, so the object does not flash at full size during the delay.
    Object().SetLocalScale(MinScale);
    Object().Require<CanvasGroup>().SetAlpha(0);
    _seq = Animate(1, 1, delayTime);
    Object().SetActive(true);
}

void UIAnimations::DisAppearAnimation() {
    _seq.Kill();
    if (Object().IsActiveSelf()) _seq = Animate(0, MinScale, 0).OnComplete([this] { Object().SetActive(false); });
}

void UIAnimations::OnAdded() {
    Object().GetOrAdd<CanvasGroup>();
}

// `Join` runs the fade alongside the scaling, so a delay of 0.4 makes 0.5 seconds in total.
Tween UIAnimations::Animate(float alpha, float scale, float delay) {
    return Sequence(*this)
        .AppendInterval(delay)
        .Append(TweenScale(Object(), Vector3(scale), AnimationTime))
        .Join(TweenAlpha(Object().Require<CanvasGroup>(), alpha, AnimationTime));
}

}  // namespace RidizuZO
