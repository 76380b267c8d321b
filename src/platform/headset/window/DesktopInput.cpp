/*
 * Turns queued mouse and keyboard changes into the head's rotation and the state of a right
 * controller. `Advance` runs once a frame: it takes a batch from the queue, lets each change
 * update the cursor, angles, buttons or scroll time, and then rebuilds the controller from those
 * fields. What `Apply` stores lasts across frames, so a held button stays held without further
 * events.
 */
#include "platform/headset/window/DesktopInput.h"

namespace platform {
namespace {

constexpr float SecondsPerNotch = 0.1f;
constexpr float LongestScroll = 0.5f;

bool IsMovement(const DesktopInput::Change& change) {
    return std::holds_alternative<DesktopInput::Aim>(change) || std::holds_alternative<DesktopInput::Turn>(change);
}

}  // namespace

bool DesktopInput::Advance(InputState& input, const FieldOfView& fieldOfView, float seconds) {
    // The time runs down before the queue is read, so a scroll taken in this frame keeps its full
    // push for it.
    _scrollSecondsLeft = std::max(_scrollSecondsLeft - seconds, 0.0f);
    TakeFromQueue();

    input.head.rotation = Euler(_pitch, _yaw, 0);
    ControllerState& right = input.controllers.right;
    right = {.connected = true,
             .positionTracked = true,
             .orientationTracked = true,
             .isCursor = true,
             .pose = input.head * Pose{.rotation = LookRotation(fieldOfView.Direction(_cursor))},
             .stick = Stick(),
             .buttons = _buttons};

    // Only a left controller has this button.
    right.buttons.Set(ControllerButton::Menu, false);
    input.controllers.left.buttons.Set(ControllerButton::Menu, _buttons.Held(ControllerButton::Menu));
    return std::exchange(_recentered, false);
}

void DesktopInput::TakeFromQueue() {
    if (_queue.empty()) return;
    // `first` is a copy, because the loop pops the element that it came from.
    const auto isAlike = [&, first = _queue.front()](const Change& next) {
        return IsMovement(first) ? IsMovement(next)
                                 : std::holds_alternative<Scroll>(first) && std::holds_alternative<Scroll>(next);
    };
    do {
        std::visit([this](const auto& change) { Apply(change); }, _queue.front());
        _queue.pop_front();
    } while (!_queue.empty() && isAlike(_queue.front()));
}

void DesktopInput::Apply(const Turn& turn) {
    _yaw = Repeat(_yaw + turn.degrees.x, 360);
    _pitch = std::clamp(_pitch - turn.degrees.y, -90.0f, 90.0f);
}

void DesktopInput::Apply(const Scroll& scroll) {
    // The larger axis wins, and a tie goes to y. Notches of (0, -2) push the stick down for 0.2 s;
    // more add up to 0.5 s, and a new direction starts again from zero.
    const Vector2 amount = glm::abs(scroll.notches);
    const Vector2 direction = glm::sign(scroll.notches) * (amount.x > amount.y ? Vector2(1, 0) : Vector2(0, 1));
    if (direction != std::exchange(_scrollDirection, direction)) _scrollSecondsLeft = 0;
    _scrollSecondsLeft = std::min(_scrollSecondsLeft + std::max(amount.x, amount.y) * SecondsPerNotch, LongestScroll);
}

void DesktopInput::Apply(const Recenter&) {
    _yaw = 0;
    _recentered = true;
}

Vector2 DesktopInput::Stick() const {
    using enum ControllerButton;
    const Vector2 keys(_buttons.Held(StickRight) - _buttons.Held(StickLeft),
                       _buttons.Held(StickUp) - _buttons.Held(StickDown));
    return keys == Vector2() && _scrollSecondsLeft > 0 ? _scrollDirection : keys;
}

}  // namespace platform
