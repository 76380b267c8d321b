/*
 * Turns drags, scroll events and scrollbar values into positions of the content along one axis.
 * The handlers move the content at once through MoveTo. Each LateUpdate then either measures the
 * velocity of a held content or lets Coast spend it on a glide or a spring, and last passes the
 * outcome to the scrollbar without notification, so that the two do not answer each other.
 */
#include "platform/ui/controls/ScrollRect.h"

#include "platform/ui/controls/Scrollbar.h"

namespace platform {
namespace {

constexpr float SpeedLeftAfterOneSecond = 0.135f;
constexpr float SlowestGlide = 1;        // Canvas units a second.
constexpr float SpringRate = 16;         // Of the return from beyond an end, a second.
constexpr float SpringRest = 0.1f;       // Canvas units from the end at which the return is over.
constexpr float DragSpeedResponse = 10;  // How quickly the measured speed follows the pointer, a second.

}  // namespace

void ScrollRect::SetScrollbar(Scrollbar& scrollbar) {
    if (_scrollbar) _scrollbar->OnValueChanged.Unsubscribe(this);
    _scrollbar = scrollbar;
    scrollbar.OnValueChanged.Subscribe(this, &ScrollRect::SetNormalizedPosition);
}

float ScrollRect::NormalizedPosition() const {
    const Range travel = Travel();
    return 1 - InverseLerp(travel.min, travel.max, Position());
}

void ScrollRect::SetNormalizedPosition(float position) {
    const Range travel = Travel();
    velocity = {};
    // Travel's ends are swapped because the content moves against the view: its highest position
    // shows the bottom or left end, which is 0.
    MoveTo(Lerp(travel.max, travel.min, Clamp01(position)));
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    const std::optional<Vector2> point = PointOnPlane(Viewport().Object(), event.ray);
    _isHeld = point.has_value();
    // Keeping the offset from pointer to content stops the content from jumping when grabbed. If
    // the ray misses the plane, nothing is held and OnDrag does nothing.
    if (point) _grip = Position() - (*point)[_axis];
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    const std::optional<Vector2> point = PointOnPlane(Viewport().Object(), event.ray);
    if (_isHeld && point) MoveTo(_grip + (*point)[_axis]);
}

void ScrollRect::OnScroll(const PointerEvent& event) {
    const Vector2 delta = event.scrollDelta;
    const bool isSideways = _axis == Horizontal && std::abs(delta.x) > std::abs(delta.y);
    const float step = isSideways ? -delta.x : _axis == Horizontal ? delta.y : -delta.y;
    velocity = {};
    MoveTo(Position() + step * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    const float seconds = Clock::DeltaTime();
    if (!_isHeld) {
        Coast(seconds);
    } else if (seconds > 0) {
        const float speed = (Position() - _lastPosition) / seconds;
        // Blends towards the newest speed by frame time: a frame of 0.02 s goes a fifth of the
        // way, and one of 0.1 s or more takes the new speed whole.
        velocity[_axis] = Lerp(velocity[_axis], speed, Clamp01(seconds * DragSpeedResponse));
    }
    // Also kept up while nothing is held, so that the first frame of a drag does not measure from
    // an old position.
    _lastPosition = Position();
    if (_scrollbar) UpdateScrollbar();
}

void ScrollRect::OnDisable() {
    _isHeld = false;
    velocity = {};
}

ScrollRect::Range ScrollRect::Travel() const {
    const float view = Viewport().Size()[_axis];
    const float content = _content->Size()[_axis];
    const float pivot = _content->Pivot()[_axis];
    const float anchor = Lerp(_content->AnchorMin()[_axis], _content->AnchorMax()[_axis], pivot);
    // A content that is smaller than the view rests as if it were as large.
    const float length = std::max(content, view);
    // The position at which the content's low end meets the view's. With a view of 100, a content
    // of 300, and pivot and anchors at 1, this is 300 - 100 = 200, and the range is 0 (top in
    // view) to 200 (bottom in view).
    const float withLowEnd = length * pivot - view * anchor;
    return {withLowEnd - (length - view), withLowEnd};
}

void ScrollRect::MoveTo(float position) {
    Vector2 target = _content->AnchoredPosition();
    target[_axis] = position;
    SetContentAnchoredPosition(target);
}

void ScrollRect::Coast(float seconds) {
    const Range travel = Travel();
    const float end = std::clamp(Position(), travel.min, travel.max);
    const float beyond = Position() - end;
    float& speed = velocity[_axis];
    if (beyond != 0) {
        // A critically damped spring, solved exactly, so that a long frame cannot make it swing.
        const float pull = speed + SpringRate * beyond;
        const float decay = std::exp(-SpringRate * seconds);
        const float left = (beyond + pull * seconds) * decay;
        // Over when the content reaches or crosses the end, or is close enough. From 10 beyond at
        // rest, 0.1 s leaves (10 + 160 * 0.1) * e^-1.6, about 5.2, so the return goes on.
        const bool isBack = left * beyond <= 0 || std::abs(left) < SpringRest;
        speed = isBack ? 0 : (speed - SpringRate * pull * seconds) * decay;
        MoveTo(isBack ? end : end + left);
    } else if (speed != 0) {
        // The power of the elapsed time makes the slowdown independent of the frame rate: a speed
        // of 100 is 13.5 after a second, however many frames that took.
        speed *= std::pow(SpeedLeftAfterOneSecond, seconds);
        if (std::abs(speed) < SlowestGlide) speed = 0;
        // Here `end` is the current position. The step may pass the limit, and the spring takes
        // over in the next frame.
        MoveTo(end + speed * seconds);
    }
}

void ScrollRect::UpdateScrollbar() const {
    const float view = Viewport().Size()[_axis];
    const float content = _content->Size()[_axis];
    _scrollbar->SetSize(content > view ? view / content : 1);
    _scrollbar->SetValueWithoutNotify(NormalizedPosition());
}

}  // namespace platform
