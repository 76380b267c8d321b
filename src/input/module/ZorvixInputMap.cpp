/*
 * Answers whether a group of logical inputs is held, pressed or released on one kind of device, by
 * looking up each input's physical sources in a constant table. The three public functions share
 * one path: a cheap test that can rule out the whole device, then `AnyOf`, which stops at the
 * first input that matches. They keep no state.
 */
#include "input/module/ZorvixInputMap.h"

#include <algorithm>

#include "platform/headset/Headset.h"

namespace RidizuZO::ZorvixInputMap {
namespace {

// One row of the table, which is indexed by the enum's value, so rows and enumerators must keep
// the same order: `RightBack` is 9 and reads the tenth row. `Start` sizes the table and must stay
// last. The side matters to controllers alone; left and right inputs may share a key, as both
// triggers share Space.
struct Sources {
    Side side;
    ControllerButton button;
    std::optional<KeyboardKey> key;
    std::optional<GamepadButton> gamepad;
};

using Button = ControllerButton;
using Key = KeyboardKey;
using Pad = GamepadButton;

/// By `ZorvixInputType`.
constexpr std::array<Sources, size_t(Start) + 1> SourcesOf{{
    {Side::Left, Button::Trigger, Key::Space, Pad::LeftTrigger},
    {Side::Left, Button::Back, Key::Escape, Pad::North},
    {Side::Left, Button::Confirm, Key::Space, Pad::West},
    {Side::Left, Button::Grip, {}, Pad::LeftShoulder},
    {Side::Left, Button::StickUp, Key::UpArrow},
    {Side::Left, Button::StickDown, Key::DownArrow},
    {Side::Left, Button::StickLeft, Key::LeftArrow},
    {Side::Left, Button::StickRight, Key::RightArrow},
    {Side::Right, Button::Trigger, Key::Space, Pad::RightTrigger},
    {Side::Right, Button::Back, Key::Escape, Pad::East},
    {Side::Right, Button::Confirm, Key::Space, Pad::South},
    {Side::Right, Button::Grip, {}, Pad::RightShoulder},
    {Side::Right, Button::StickUp, Key::UpArrow},
    {Side::Right, Button::StickDown, Key::DownArrow},
    {Side::Right, Button::StickLeft, Key::LeftArrow},
    {Side::Right, Button::StickRight, Key::RightArrow},
    {Side::Left, Button::Menu, Key::Return, Pad::Start},
}};

// An empty group gives false.
template <class Test>
bool AnyOf(Group group, Test test) {
    const InputState& state = Headset::Current().Input();
    return std::ranges::any_of(group, [&](ZorvixInputType input) { return test(state, SourcesOf[size_t(input)]); });
}

/// Whether a device's buttons can be so in this frame at all: most frames bring no press or release, and every
/// frame asks of many groups.
template <class Button>
bool MayHave(const Buttons<Button>& buttons, Edge edge) {
    // A held button need not have changed in this frame, so that question can't be cut short.
    return edge == Edge::Held || buttons.AnyChanged();
}

}  // namespace

bool OnController(Group group, Edge edge) {
    const InputState& input = Headset::Current().Input();
    // Both controllers must be quiet to skip the search, because a group may mix sides.
    if (!MayHave(input.controllers.left.buttons, edge) && !MayHave(input.controllers.right.buttons, edge)) return false;
    return AnyOf(group, [edge](const InputState& state, const Sources& sources) {
        return Has(state.controllers[sources.side].buttons, sources.button, edge);
    });
}

bool OnGamepad(Group group, Edge edge) {
    if (!MayHave(Headset::Current().Input().gamepad.buttons, edge)) return false;
    return AnyOf(group, [edge](const InputState& state, const Sources& sources) {
        // The optional is tested before it is read. Directions of a thumbstick have no gamepad
        // button, so they never match here.
        return sources.gamepad && Has(state.gamepad.buttons, *sources.gamepad, edge);
    });
}

bool OnKeyboard(Group group, Edge edge) {
    if (!MayHave(Headset::Current().Input().keys, edge)) return false;
    return AnyOf(group, [edge](const InputState& state, const Sources& sources) {
        // The grips have no key, and so never match on a keyboard.
        return sources.key && Has(state.keys, *sources.key, edge);
    });
}

}  // namespace RidizuZO::ZorvixInputMap
