/*
 * Tests each frame whether the object is near the middle of the main camera's view, and starts a
 * fade when the answer changes.
 */
#include "shell/widgets/VisibleInCamera.h"

#include "platform/render/Camera.h"
#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO {
namespace {

constexpr float AnimationTime = 0.3f;

// Viewport x and y run from 0 to 1, so this accepts the middle 30% of the width and half of the
// height.
bool IsNearCenter(const Camera& camera, Vector3 world) {
    const Vector3 point = camera.WorldToViewportPoint(world);
    return point.z >= 0 && point.z <= camera.farClip && point.x >= 0.35f && point.x <= 0.65f && point.y >= 0.25f &&
           point.y <= 0.75f;
}

}  // namespace

void VisibleInCamera::Start() {
    _fadeCanvasGroup = Object().GetOrAdd<CanvasGroup>();
    _fadeCanvasGroup->SetAlpha(0);
}

void VisibleInCamera::Update() {
    const Camera* camera = Camera::Main();
    const bool isShow = camera && IsNearCenter(*camera, Object().Position());
    if (std::exchange(_lastIsShow, isShow) == isShow) return;
    _fadeTweener.Kill();
    _fadeTweener = TweenAlpha(*_fadeCanvasGroup, isShow ? 1 : 0, AnimationTime);
    // Turned once as it appears; it does not follow the viewer afterwards.
    if (isShow) Object().SetRotation(LookRotation(Object().Position() - camera->Object().Position()));
}

}  // namespace RidizuZO
