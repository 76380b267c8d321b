/*
 * Maps the controllers of several makes onto one set of OpenXR actions and reads them each frame.
 * The `Actions` table drives it all: its rows become actions, its bindings are suggested for each
 * profile, and a row's index is how the rest of the code finds its action. The constructor must
 * create the actions, suggest the bindings and only then attach the set to the session. After
 * that, `Read` syncs the set once, fills in both hands' state, and sends the vibration that
 * `SetVibration` has stored.
 */
#include "platform/headset/openxr/Controllers.h"

#include <fmt/format.h>

namespace platform::openxr {
namespace {

// The position of a profile here picks its column in each action's `bindings`. The simple
// controller must stay last, because the constructor takes `_simpleProfile` from the end.
constexpr const char* Profiles[] = {
    "/interaction_profiles/oculus/touch_controller",
    "/interaction_profiles/valve/index_controller",
    "/interaction_profiles/htc/vive_controller",
    "/interaction_profiles/khr/simple_controller",
};

/// A component's path below each hand, or null where that hand has none.
using Components = Sided<const char*>;

constexpr Components Both(const char* path) {
    return {path, path};
}

// Columns left out at the end of a row are null for both hands, and `SuggestBindings` skips them.
// Grip, for instance, lists three of the four profiles and so has no binding on the simple
// controller.
struct Action {
    const char* name;
    const char* title;
    XrActionType type;
    /// In the order of `Profiles`.
    Components bindings[std::size(Profiles)];
};

// Some of these actions are bound to analogue inputs such as `trigger/value`. The runtime turns
// such a value into true or false by a threshold of its own.
constexpr XrActionType Button = XR_ACTION_TYPE_BOOLEAN_INPUT;

/// The buttons come first, in the order of `ControllerButton`.
// clang-format off
constexpr Action Actions[] = {
    {"trigger", "Select", Button,
     {Both("input/trigger/value"), Both("input/trigger/value"), Both("input/trigger/value"), Both("input/select/click")}},
    {"grip", "Grab", Button,
     {Both("input/squeeze/value"), Both("input/squeeze/force"), Both("input/squeeze/click")}},
    {"confirm", "Confirm", Button,
     {{"input/x/click", "input/a/click"}, Both("input/a/click")}},
    {"back", "Back", Button,
     {{"input/y/click", "input/b/click"}, Both("input/b/click"), Both("input/menu/click"), Both("input/menu/click")}},
    {"menu", "Menu", Button,
     {{"input/menu/click"}, {"input/trackpad/force"}}},
    {"stick_click", "Press the stick", Button,
     {Both("input/thumbstick/click"), Both("input/thumbstick/click"), Both("input/trackpad/click")}},
    {"stick", "Scroll and seek", XR_ACTION_TYPE_VECTOR2F_INPUT,
     {Both("input/thumbstick"), Both("input/thumbstick"), Both("input/trackpad")}},
    {"aim", "Point", XR_ACTION_TYPE_POSE_INPUT,
     {Both("input/aim/pose"), Both("input/aim/pose"), Both("input/aim/pose"), Both("input/aim/pose")}},
    {"vibration", "Vibration", XR_ACTION_TYPE_VIBRATION_OUTPUT,
     {Both("output/haptic"), Both("output/haptic"), Both("output/haptic"), Both("output/haptic")}},
};
// clang-format on

enum : size_t { ButtonCount = size_t(ControllerButton::StickClick) + 1, Stick = ButtonCount, Aim, Haptic };
// The six buttons take 0 to 5, then `Stick` is 6, `Aim` 7 and `Haptic` 8, which makes nine rows.
// This catches a row added or removed, but not two rows that changed places.
static_assert(Haptic + 1 == std::size(Actions));

constexpr Sided<const char*> HandPaths{"/user/hand/left", "/user/hand/right"};

}  // namespace

Controllers::Controllers(const Runtime& runtime, const Session& session)
    : _session(session),
      _hands{runtime.Path(HandPaths.left), runtime.Path(HandPaths.right)},
      _simpleProfile(runtime.Path(Profiles[std::size(Profiles) - 1])),
      _set(Create(xrCreateActionSet, xrDestroyActionSet, runtime.Instance(),
                  {XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "player", "Player"}, "make an action set")) {
    const XrPath hands[] = {_hands.left, _hands.right};
    for (const Action& action : Actions) {
        XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                                .actionType = action.type,
                                .countSubactionPaths = std::size(hands),
                                .subactionPaths = hands};
        // `copy` writes no terminator. The rest of `info` is zeroed and the last byte is never
        // written, so the name still ends in a null, and one that is too long is cut short.
        std::string_view(action.name).copy(info.actionName, XR_MAX_ACTION_NAME_SIZE - 1);
        std::string_view(action.title).copy(info.localizedActionName, XR_MAX_LOCALIZED_ACTION_NAME_SIZE - 1);
        _actions.push_back(Create(xrCreateAction, xrDestroyAction, _set.get(), info, "make an action"));
    }
    // OpenXR refuses suggestions for an action set once it is attached, so this has to come before
    // the attach below.
    SuggestBindings(runtime);

    for (const XrPath hand : hands) {
        // A single aim action serves both hands, and the subaction path tells them apart. The
        // spaces are added left first, since `Read` finds them by the number of the `Side`.
        _aimSpaces.push_back(Create(xrCreateActionSpace, xrDestroySpace, session.Get(),
                                    {XR_TYPE_ACTION_SPACE_CREATE_INFO, nullptr, _actions[Aim].get(), hand, ToXr({})},
                                    "follow a controller"));
    }
    const XrActionSet set = _set.get();
    const XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &set};
    // A session accepts this call only once, so every action must be in the set by now.
    Check(xrAttachSessionActionSets(session.Get(), &attach), "take our actions");
}

void Controllers::SuggestBindings(const Runtime& runtime) const {
    for (size_t profile = 0; profile < std::size(Profiles); ++profile) {
        std::vector<XrActionSuggestedBinding> bindings;
        for (size_t action = 0; action < std::size(Actions); ++action) {
            for (const Side side : BothSides) {
                const char* component = Actions[action].bindings[profile][side];
                if (!component) continue;
                // The full path joins hand and component: confirm on the left Touch controller
                // becomes `/user/hand/left/input/x/click`.
                bindings.push_back(
                    {_actions[action].get(), runtime.Path(fmt::format("{}/{}", HandPaths[side], component))});
            }
        }
        const XrInteractionProfileSuggestedBinding suggestion{.type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
                                                              .interactionProfile = runtime.Path(Profiles[profile]),
                                                              .countSuggestedBindings = uint32_t(bindings.size()),
                                                              .suggestedBindings = bindings.data()};
        // The other kinds of controller still work.
        console::Guard([&] {
            Check(xrSuggestInteractionProfileBindings(runtime.Instance(), &suggestion),
                  fmt::format("bind {}", Profiles[profile]));
        });
    }
}

void Controllers::Read(Sided<ControllerState>& controllers) {
    const XrActiveActionSet active{_set.get(), XR_NULL_PATH};
    const XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    // A session without input focus gives a success code here, so nothing is thrown. The actions
    // then read as inactive: buttons are released, sticks are centred and the controllers count as
    // not connected.
    Check(xrSyncActions(_session.Get(), &sync), "read the controllers");
    for (const Side side : BothSides) {
        Read(side, controllers[side]);
        // This uses the `connected` that was just read. A controller that is away gets no pulse,
        // but its stored vibration stays and resumes when it returns.
        if (controllers[side].connected) Vibrate(side);
    }
}

// `read` takes a blank state with its type already set, which OpenXR requires, and returns it
// filled in.
void Controllers::Read(Side side, ControllerState& controller) const {
    const auto read = [&](auto get, size_t action, auto state) {
        const XrActionStateGetInfo info{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, _actions[action].get(), _hands[side]};
        Check(get(_session.Get(), &info, &state), "read a controller");
        return state;
    };
    // The index serves as both the action's row and the `ControllerButton`, which is why the table
    // begins with the buttons in that order. The four stick directions are not set here;
    // `Headset::BeginFrame` derives them from the stick.
    for (size_t button = 0; button < ButtonCount; ++button) {
        const auto state = read(xrGetActionStateBoolean, button, XrActionStateBoolean{XR_TYPE_ACTION_STATE_BOOLEAN});
        controller.buttons.Set(ControllerButton(button), state.currentState);
    }
    const auto stick = read(xrGetActionStateVector2f, Stick, XrActionStateVector2f{XR_TYPE_ACTION_STATE_VECTOR2F});
    controller.stick = {stick.currentState.x, stick.currentState.y};
    controller.connected = read(xrGetActionStatePose, Aim, XrActionStatePose{XR_TYPE_ACTION_STATE_POSE}).isActive;

    const XrSpaceLocation aim = _session.Locate(_aimSpaces[size_t(side)].get());
    controller.positionTracked = aim.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT;
    controller.orientationTracked = aim.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
    // Position and rotation are valid independently of each other. Whichever is missing keeps the
    // value that `controller` came in with, so a controller that loses its position can still turn
    // in place.
    if (controller.positionTracked) controller.pose.position = FromXr(aim.pose).position;
    if (controller.orientationTracked) controller.pose.rotation = FromXr(aim.pose).rotation;
}

// False also covers doubt: it is the answer when the runtime names no profile for the hand, and
// when it names only the simple one.
bool Controllers::IsCertainlyHeld(Side side) const {
    XrInteractionProfileState state{XR_TYPE_INTERACTION_PROFILE_STATE};
    Check(xrGetCurrentInteractionProfile(_session.Get(), _hands[side], &state), "name a controller");
    return state.interactionProfile != XR_NULL_PATH && state.interactionProfile != _simpleProfile;
}

// This only stores the request, clamped so that 1.5 becomes 1. It is felt from the next `Read` on,
// if the controller is connected.
void Controllers::SetVibration(Side side, float frequency, float amplitude) {
    _vibrations[side].frequency = Clamp01(frequency);
    _vibrations[side].amplitude = Clamp01(amplitude);
}

void Controllers::Vibrate(Side side) {
    // Each frame renews a short pulse, so that a program that hangs does not go on buzzing.
    constexpr XrDuration Pulse = 100'000'000;
    // The frequency from 0 to 1 is scaled by this, so 0.5 asks for 160 Hz. A product of 0 is
    // OpenXR's value for an unspecified frequency, which leaves the choice to the runtime.
    constexpr float HighestHertz = 320;

    Vibration& vibration = _vibrations[side];
    const XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, _actions[Haptic].get(), _hands[side]};
    // `isFelt` takes its new value while the old one is kept for comparison. An amplitude going
    // 0.5, 0, 0 over three frames gives a pulse, then one stop, then nothing.
    const bool wasFelt = std::exchange(vibration.isFelt, vibration.amplitude > 0);
    if (vibration.isFelt) {
        // The duration is in nanoseconds, so a pulse lasts 0.1 s. At 72 frames a second that spans
        // about seven frames, and the renewals overlap without a gap.
        const XrHapticVibration pulse{XR_TYPE_HAPTIC_VIBRATION, nullptr, Pulse, vibration.frequency * HighestHertz,
                                      vibration.amplitude};
        Check(xrApplyHapticFeedback(_session.Get(), &info, reinterpret_cast<const XrHapticBaseHeader*>(&pulse)),
              "vibrate a controller");
    } else if (wasFelt) {
        // Without the stop, the last pulse would run on for the rest of its 0.1 s.
        Check(xrStopHapticFeedback(_session.Get(), &info), "still a controller");
    }
}

}  // namespace platform::openxr
