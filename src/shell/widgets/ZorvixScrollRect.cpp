/*
 * Damps moves past the ends of the content. The event handlers set flags that tell
 * `SetContentAnchoredPosition` whether a drag or the thumbstick is behind a move.
 */
#include "shell/widgets/ZorvixScrollRect.h"

namespace RidizuZO {
namespace {

constexpr float Give = 0.25f;
constexpr float SmallestMove = 1e-5f;

struct Limits {
    float lower;
    float upper;
};

std::optional<Limits> LimitsOf(const RectTransform& content, float viewHeight) {
    const float height = content.Height();
    // Content 1000 high in a view of 400 may move from 0 to 600.
    if (content.Pivot().y == 1) return Limits{0, height - viewHeight};
    if (content.Pivot().y == 0.5f) return Limits{-height / 2, height / 2 - viewHeight};
    if (content.Pivot().y == 0) return Limits{0, height};
    return std::nullopt;
}

}  // namespace

void ZorvixScrollRect::OnBeginDrag(const PointerEvent& event) {
    ScrollRect::OnBeginDrag(event);
    _isDragging = true;
}

void ZorvixScrollRect::OnEndDrag(const PointerEvent& event) {
    ScrollRect::OnEndDrag(event);
    _isDragging = false;
}

void ZorvixScrollRect::OnScroll(const PointerEvent& event) {
    // Set before the base handles the event, so that the resulting move finds it.
    _isScrolling = event.scrollDelta != Vector2();
    ScrollRect::OnScroll(event);
}

void ZorvixScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = Content().AnchoredPosition();
    const std::optional<Limits> limits = LimitsOf(Content(), RectOf(*this).Height());
    float y = position.y;
    // Reading clears the flag, so it counts for one move.
    if (std::exchange(_isScrolling, false)) {
        const Limits within = limits.value_or(Limits{0, 0});
        if (y < within.lower || y > within.upper) y = Lerp(current.y, y, Give);
    }
    if (std::abs(y - current.y) < SmallestMove) return;
    // At an upper limit of 600, a drag to 700 gives 625. The `max` keeps the range valid for
    // content shorter than the view.
    if (_isDragging && limits) y = Lerp(std::clamp(y, limits->lower, std::max(limits->lower, limits->upper)), y, Give);
    ScrollRect::SetContentAnchoredPosition({current.x, y});
}

void ZorvixScrollRect::OnDisable() {
    ScrollRect::OnDisable();
    _isDragging = false;
}

}  // namespace RidizuZO
