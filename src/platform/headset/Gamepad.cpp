/*
 * Polls one gamepad through SDL. The constructor starts SDL's controller subsystem and mutes its
 * events; if that start fails, `Read` returns a blank, disconnected state. Otherwise `Read`
 * refreshes SDL's state, drops a device that was unplugged, opens the first one that will open,
 * and turns its axes and buttons into a `GamepadState`. It reports only what is held, and
 * `Headset::BeginFrame` works out the edges.
 */
#include "platform/headset/Gamepad.h"

#include <SDL.h>

namespace platform {
namespace {

constexpr std::pair<GamepadButton, SDL_GameControllerButton> PlainButtons[] = {
    {GamepadButton::South, SDL_CONTROLLER_BUTTON_A},
    {GamepadButton::East, SDL_CONTROLLER_BUTTON_B},
    {GamepadButton::West, SDL_CONTROLLER_BUTTON_X},
    {GamepadButton::North, SDL_CONTROLLER_BUTTON_Y},
    {GamepadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {GamepadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {GamepadButton::Start, SDL_CONTROLLER_BUTTON_START},
};

}  // namespace

Gamepad::Gamepad()
    : _isAvailable(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0), _device(nullptr, SDL_GameControllerClose) {
    // Its state is read once a frame, so its events would only fill the queue.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
}

Gamepad::~Gamepad() {
    // The device has to close while the subsystem still runs. Left to the member's own destructor,
    // it would close after the quit below.
    _device.reset();
    if (_isAvailable) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadState Gamepad::Read() {
    if (!_isAvailable) return {};
    SDL_GameControllerUpdate();
    if (_device && !SDL_GameControllerGetAttached(_device.get())) _device.reset();
    // An index that fails to open leaves `_device` null, so the next one is tried.
    for (int index = 0; !_device && index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index)) _device.reset(SDL_GameControllerOpen(index));
    }
    if (!_device) return {};

    const auto axis = [&](SDL_GameControllerAxis which) {
        return float(SDL_GameControllerGetAxis(_device.get(), which)) / SDL_JOYSTICK_AXIS_MAX;
    };
    const auto held = [&](SDL_GameControllerButton which) { return SDL_GameControllerGetButton(_device.get(), which); };
    // SDL's y grows downwards, so both sticks' y is negated to make up positive, as it is for the
    // dpad.
    GamepadState state{
        .connected = true,
        .leftStick = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)},
        .rightStick = {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)},
        .dpad = {held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                 held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    };
    for (const auto& [button, which] : PlainButtons) state.buttons.Set(button, held(which));
    // A trigger rests at 0 and ends at 32767, so a raw 16384 counts as held and 16383 does not.
    state.buttons.Set(GamepadButton::LeftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f);
    state.buttons.Set(GamepadButton::RightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f);
    return state;
}

}  // namespace platform
