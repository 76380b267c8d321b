/*
 * Stands in for a real headset: poses come from `_script`, eyes are drawn to offscreen targets,
 * and presented layers are kept for inspection.
 */
#include "platform/headset/scripted/ScriptedHeadset.h"

#include "platform/render/GlContext.h"

namespace platform {

ScriptedHeadset::ScriptedHeadset(const Options& options)
    : Headset(options.model), _verticalFieldOfView(options.verticalFieldOfView) {
    GlContext::Offscreen();
    SetEyeSize(options.eyeSize);
    _script.controllers.right = {
        .connected = true, .positionTracked = true, .orientationTracked = true, .isCursor = true};
}

void ScriptedHeadset::Recenter() {
    // Computed before the head itself moves, then applied to every pose, so their arrangement
    // stays the same. The head ends at the origin with no turn about the vertical axis but keeps
    // its tilt.
    const Pose newFromOld = Pose{_script.head.position, Euler(0, EulerAngles(_script.head.rotation).y, 0)}.Inverse();
    const auto move = [&](Pose& pose) { pose = newFromOld * pose; };
    move(_script.head);
    for (Side side : {Side::Left, Side::Right}) {
        move(_script.controllers[side].pose);
        move(_script.hands[side].pose);
        move(_script.hands[side].pointer);
        std::ranges::for_each(_script.hands[side].bones, move);
    }
    NoteRecentered();
}

void ScriptedHeadset::SetEyeSize(Vector2Int size) {
    _eyeSize = size;
    _views = EyeView::Pair(FieldOfView::Symmetric(_verticalFieldOfView, float(size.x) / float(size.y)));
}

void ScriptedHeadset::SetRefreshRate(float hertz) {
    // A rate that is not listed exactly is ignored.
    if (std::ranges::count(RefreshRates(), hertz)) _refreshRate = hertz;
}

Viewport ScriptedHeadset::BeginEye(Eye eye) {
    std::optional<RenderTarget>& target = _targets[size_t(eye)];
    // Targets are made on first use and remade here after `SetEyeSize` has changed the size.
    if (!target || target->Size() != _eyeSize) target.emplace(_eyeSize, RenderTarget::Options{.depth = true});
    return target->GetViewport();
}

void ScriptedHeadset::Present(std::span<const CompositorLayer> layers) {
    _shownLayers.assign(layers.begin(), layers.end());
}

}  // namespace platform
