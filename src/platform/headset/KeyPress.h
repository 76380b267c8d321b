#pragma once

#include <cstdint>

namespace platform {

/// The keys of a real keyboard that a text field acts on. Any other key that types something comes as its character.
enum class Key : std::uint8_t {
    None,
    Backspace,
    Delete,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Return,
    KeypadEnter,
    Escape,
    A,
    C,
    V,
    X,
};

/// One key going down on a real keyboard, or one UTF-16 unit of what it typed. A character that takes two units comes
/// as two presses, the high surrogate first.
struct KeyPress {
    Key key = Key::None;
    char16_t character = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

}  // namespace platform
