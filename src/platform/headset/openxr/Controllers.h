#pragma once

#include "platform/headset/InputState.h"
#include "platform/headset/openxr/Session.h"

namespace platform::openxr {

/// The two controllers, through actions that are bound for the Touch, Index, Vive and simple profiles. A runtime maps
/// any other controller to one of those.
class Controllers {
public:
    Controllers(const Runtime& runtime, const Session& session);

    /// Once in each frame. Without the focus nothing is held.
    void Read(Sided<ControllerState>& controllers);

    /// Whether the device on a side has more to it than the simple profile, which runtimes also make up from a bare
    /// hand.
    bool IsCertainlyHeld(Side side) const;

    /// Takes effect at the next `Read`.
    void SetVibration(Side side, float frequency, float amplitude);

private:
    struct Vibration {
        float frequency = 0;
        float amplitude = 0;
        bool isFelt = false;
    };

    void SuggestBindings(const Runtime& runtime) const;
    void Read(Side side, ControllerState& controller) const;
    void Vibrate(Side side);

    const Session& _session;
    Sided<XrPath> _hands;
    XrPath _simpleProfile;
    Handle<XrActionSet> _set;
    std::vector<Handle<XrAction>> _actions;
    std::vector<Handle<XrSpace>> _aimSpaces;  // By side.
    Sided<Vibration> _vibrations;
};

}  // namespace platform::openxr
