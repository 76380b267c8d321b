/*
 * Damps dragging and fades the bar out when idle; hovering or a changed size or value restarts the
 * idle time.
 */
#include "shell/widgets/ZorvixScrollbar.h"

#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO {
namespace {

constexpr double IdleSeconds = 2;
constexpr float FadeSeconds = 0.5f;
constexpr float Jitter = 0.01f;

}  // namespace

void ZorvixScrollbar::OnDrag(const PointerEvent& event) {
    const float before = Value();
    Scrollbar::OnDrag(event);
    const float dragged = Value();
    // Halving a move that reaches an end would hold the bar short of it.
    if (Approximately(dragged, 0) || Approximately(dragged, 1)) return;
    // Smaller moves are undone; from 0.4 to 0.5 gives 0.45.
    SetValue(std::abs(dragged - before) < Jitter ? before : Lerp(before, dragged, 0.5f));
}

void ZorvixScrollbar::Start() {
    _canvasGroup = Object().GetOrAdd<CanvasGroup>();
}

void ZorvixScrollbar::Update() {
    if (_isHovering || !Approximately(Size(), _currSize) || !Approximately(Value(), _currValue)) {
        _currSize = Size();
        _currValue = Value();
        _lastInteractTime = Clock::Now();
    }
    if (!NeedShow()) {
        _fadeTweener.Kill();
        _canvasGroup->SetAlpha(0);
    } else if (Clock::Now() - _lastInteractTime > IdleSeconds) {
        // The exchange starts the fade once, not every frame.
        if (!std::exchange(_isFadeOut, true)) _fadeTweener = TweenAlpha(*_canvasGroup, 0, FadeSeconds);
    } else if (std::exchange(_isFadeOut, false) || _canvasGroup->Alpha() != 1) {
        _fadeTweener.Kill();
        _canvasGroup->SetAlpha(1);
        _lastInteractTime = Clock::Now();
    }
}

}  // namespace RidizuZO
