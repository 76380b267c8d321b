#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Maths.h"

/// What the user's head, hands and devices do in one frame. Poses are in tracking space, whose origin is where the
/// head was at the start or at the last recentring, level and looking along z.
namespace platform {

enum class Side { Left, Right };
inline constexpr std::array BothSides{Side::Left, Side::Right};

constexpr Side Opposite(Side side) {
    return side == Side::Left ? Side::Right : Side::Left;
}

/// One for each hand.
template <class T>
struct Sided {
    T left{};
    T right{};

    T& operator[](Side side) { return side == Side::Left ? left : right; }
    const T& operator[](Side side) const { return side == Side::Left ? left : right; }
};

/// The buttons of one device, now and a frame ago.
template <class Button>
class Buttons {
public:
    bool Held(Button button) const { return _held & Bit(button); }
    /// In this frame alone.
    bool Down(Button button) const { return _held & ~_before & Bit(button); }
    bool Up(Button button) const { return ~_held & _before & Bit(button); }
    bool AnyDown() const { return _held & ~_before; }
    /// Whether any button went down or up in this frame.
    bool AnyChanged() const { return _held != _before; }

    void Set(Button button, bool held) { _held = held ? _held | Bit(button) : _held & ~Bit(button); }
    /// Sets what `Down` and `Up` compare with.
    void Follow(const Buttons& frameBefore) { _before = frameBefore._held; }

private:
    static constexpr uint32_t Bit(Button button) { return 1u << uint32_t(button); }

    uint32_t _held = 0;
    uint32_t _before = 0;
};

enum class ControllerButton {
    Trigger,
    Grip,
    Confirm,  ///< A on the right, X on the left.
    Back,     ///< B on the right, Y on the left.
    Menu,     ///< The left controller's Start.
    StickClick,
    /// These four follow the stick: held while it is pushed more than half way.
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
};

struct ControllerState {
    bool connected = false;
    bool positionTracked = false;
    bool orientationTracked = false;
    /// It stands for a mouse cursor: its ray starts at the eye and has no jitter. So it needs no smoothing, and a
    /// model or a laser drawn at its pose would only block the view.
    bool isCursor = false;
    /// It aims along z.
    Pose pose;
    Vector2 stick;
    Buttons<ControllerButton> buttons;
};

/// The joints of a hand, each at the root of its bone.
enum class HandBone {
    Wrist,
    Forearm,
    Thumb0,
    Thumb1,
    Thumb2,
    Thumb3,
    Index1,
    Index2,
    Index3,
    Middle1,
    Middle2,
    Middle3,
    Ring1,
    Ring2,
    Ring3,
    Little0,
    Little1,
    Little2,
    Little3,
    ThumbTip,
    IndexTip,
    MiddleTip,
    RingTip,
    LittleTip,
};
inline constexpr int HandBoneCount = int(HandBone::LittleTip) + 1;

struct HandState {
    /// Bits of `status`. The first stays set while the palm faces the user; the second lasts one frame.
    static constexpr uint32_t SystemGesture = 0x40;
    static constexpr uint32_t MenuPressed = 0x100;

    /// The hand, and no controller, is what the user points with on this side.
    bool connected = false;
    /// Never without bones.
    bool tracked = false;
    bool highConfidence = false;
    /// The wrist. With the palm up, the left hand's roll is 0 and the right hand's 180; the fingers lie along the left
    /// hand's x and against the right hand's.
    Pose pose;
    /// Not while the palm faces the user.
    bool pointerValid = false;
    /// It aims along z.
    Pose pointer;
    uint32_t status = 0;
    /// By `HandBone`, in tracking space; or empty.
    std::vector<Pose> bones;
    /// A pinch of thumb and index finger is `Trigger`.
    Buttons<ControllerButton> buttons;
};

enum class GamepadButton { South, East, West, North, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, Start };

struct GamepadState {
    bool connected = false;
    Vector2 leftStick;
    Vector2 rightStick;
    Vector2 dpad;
    Buttons<GamepadButton> buttons;
};

/// There is no mouse among these: a window reports it as the right controller.
enum class KeyboardKey { Space, Escape, Return, UpArrow, DownArrow, LeftArrow, RightArrow };

struct InputState {
    Pose head;
    Sided<ControllerState> controllers;
    Sided<HandState> hands;
    GamepadState gamepad;
    Buttons<KeyboardKey> keys;
    /// Someone wears the headset.
    bool userPresent = true;
    /// No menu of the system has taken the input.
    bool hasInputFocus = true;
};

}  // namespace platform
