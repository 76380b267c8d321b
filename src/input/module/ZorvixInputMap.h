#pragma once

#include <array>
#include <optional>
#include <span>

#include "foundation/Prelude.h"
#include "platform/headset/InputState.h"

/// The logical inputs, and what stands for each of them on a controller, a keyboard and a gamepad.
namespace RidizuZO::ZorvixInputMap {

enum class ZorvixInputType {
    LeftTrigger,
    LeftBack,
    LeftConfirm,
    LeftGrip,
    LeftThumbstickUp,
    LeftThumbstickDown,
    LeftThumbstickLeft,
    LeftThumbstickRight,
    RightTrigger,
    RightBack,
    RightConfirm,
    RightGrip,
    RightThumbstickUp,
    RightThumbstickDown,
    RightThumbstickLeft,
    RightThumbstickRight,
    Start,
};
using enum ZorvixInputType;

inline constexpr std::array ZorvixTrigger{LeftConfirm, RightConfirm, LeftTrigger, RightTrigger};
inline constexpr std::array ZorvixBack{LeftBack, RightBack};
inline constexpr std::array ZorvixGrip{LeftGrip, RightGrip};
inline constexpr std::array ZorvixLeftThumbstick{LeftThumbstickUp, LeftThumbstickDown, LeftThumbstickLeft,
                                                 LeftThumbstickRight};
inline constexpr std::array ZorvixRightThumbstick{RightThumbstickUp, RightThumbstickDown, RightThumbstickLeft,
                                                  RightThumbstickRight};
inline constexpr std::array ZorvixThumbstick{LeftThumbstickUp,    LeftThumbstickDown,  LeftThumbstickLeft,
                                             LeftThumbstickRight, RightThumbstickUp,   RightThumbstickDown,
                                             RightThumbstickLeft, RightThumbstickRight};

using Group = std::span<const ZorvixInputType>;

/// What is asked of a button.
enum class Edge { Held, Down, Up };

template <class Button>
bool Has(const Buttons<Button>& buttons, Button button, Edge edge) {
    return edge == Edge::Held ? buttons.Held(button) : edge == Edge::Down ? buttons.Down(button) : buttons.Up(button);
}

/// Whether any input of a group is so in this frame, on one kind of device.
bool OnController(Group group, Edge edge);
bool OnGamepad(Group group, Edge edge);
bool OnKeyboard(Group group, Edge edge);

}  // namespace RidizuZO::ZorvixInputMap
