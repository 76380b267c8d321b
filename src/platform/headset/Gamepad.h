#pragma once

#include <memory>

#include "platform/headset/InputState.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): the windowing library's own name.

namespace platform {

/// The first gamepad that is plugged in, whenever that happens. Where gamepads cannot be read there is none.
class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    GamepadState Read();

private:
    bool _isAvailable;
    std::unique_ptr<_SDL_GameController, void (*)(_SDL_GameController*)> _device;
};

}  // namespace platform
