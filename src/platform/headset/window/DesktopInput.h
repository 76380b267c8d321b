#pragma once

#include <deque>
#include <variant>

#include "platform/headset/InputState.h"
#include "platform/render/Camera.h"

namespace platform {

/// Turns what a mouse and a keyboard do into a head and a right controller.
///
/// Events queue up, and a frame takes either a run of movements or one change of a button. So no press is lost however
/// slow the frames are, and each one lands where the cursor was at the time.
class DesktopInput {
public:
    /// The cursor is at this point of an eye's picture, from (0, 0) at its lower left to (1, 1).
    struct Aim {
        Vector2 point;
    };
    /// The head turns by so many degrees: x to the right and y upwards.
    struct Turn {
        Vector2 degrees;
    };
    /// The wheel pushes the stick for a moment for each notch.
    struct Scroll {
        Vector2 notches;
    };
    /// The stick's four buttons push it that way.
    struct Press {
        ControllerButton button;
        bool held;
    };
    struct Recenter {};
    using Change = std::variant<Aim, Turn, Scroll, Press, Recenter>;

    void Push(const Change& change) { _queue.push_back(change); }

    /// Writes one frame's head and controllers. Returns whether tracking space was recentred.
    bool Advance(InputState& input, const FieldOfView& fieldOfView, float seconds);

private:
    void Apply(const Aim& aim) { _cursor = aim.point; }
    void Apply(const Turn& turn);
    void Apply(const Scroll& scroll);
    void Apply(const Press& press) { _buttons.Set(press.button, press.held); }
    void Apply(const Recenter&);
    void TakeFromQueue();
    Vector2 Stick() const;

    std::deque<Change> _queue;
    Vector2 _cursor{0.5f};
    float _yaw = 0;
    float _pitch = 0;
    Buttons<ControllerButton> _buttons;
    Vector2 _scrollDirection;
    float _scrollSecondsLeft = 0;
    bool _recentered = false;
};

}  // namespace platform
