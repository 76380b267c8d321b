#pragma once

#include <optional>
#include <span>

#include "platform/headset/Headset.h"
#include "platform/headset/openxr/Runtime.h"

namespace platform::openxr {

/// A session's life cycle, its frames and its spaces. It draws with the OpenGL context that was current when it was
/// made.
class Session {
public:
    explicit Session(const Runtime& runtime);

    XrSession Get() const { return _session.get(); }

    /// Follows the runtime's events: it begins and ends the session as it is told to.
    void PollEvents();
    /// Only then are there frames.
    bool IsRunning() const { return _isRunning; }
    /// The runtime wants us gone, or is going itself.
    bool IsOver() const { return _state == XR_SESSION_STATE_EXITING || _state == XR_SESSION_STATE_LOSS_PENDING; }
    bool IsFocused() const { return _state == XR_SESSION_STATE_FOCUSED; }
    /// Without a sensor to ask, a headset counts as worn while it shows us.
    bool IsWorn() const { return (IsFocused() || _state == XR_SESSION_STATE_VISIBLE) && _sensesUser; }

    /// Waits until the display wants a frame.
    void BeginFrame();
    void EndFrame(std::span<const XrCompositionLayerBaseHeader* const> layers, XrEnvironmentBlendMode blendMode);
    bool IsInFrame() const { return _isInFrame; }
    const XrFrameState& Frame() const { return _frame; }

    XrSpace TrackingSpace() const { return _trackingSpace.get(); }
    XrSpace HeadSpace() const { return _headSpace.get(); }
    /// Moves tracking space to the head, at the first frame in which that is tracked and whenever the user has asked
    /// the runtime to recentre. True in the second case.
    bool FollowRecentering();

    /// In tracking space, at the time when this frame will be seen.
    XrSpaceLocation Locate(XrSpace space) const { return Locate(space, TrackingSpace()); }
    /// Both look straight ahead, as the head does: the field of view of a display that is turned outwards is widened
    /// to cover it. Absent while the runtime does not know them.
    std::optional<std::array<EyeView, 2>> LocateEyes() const;

private:
    void Enter(XrSessionState state);
    Handle<XrSpace> CreateSpace(XrReferenceSpaceType type, const Pose& origin = {}) const;
    XrSpaceLocation Locate(XrSpace space, XrSpace base) const;

    const Runtime& _runtime;
    Handle<XrSession> _session;
    Handle<XrSpace> _headSpace = CreateSpace(XR_REFERENCE_SPACE_TYPE_VIEW);
    Handle<XrSpace> _localSpace = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
    Handle<XrSpace> _trackingSpace = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
    XrSessionState _state = XR_SESSION_STATE_UNKNOWN;
    XrFrameState _frame{XR_TYPE_FRAME_STATE};
    std::optional<XrTime> _recenterAt = 0;
    bool _hasOrigin = false;
    bool _sensesUser = true;
    bool _isRunning = false;
    bool _isInFrame = false;
};

}  // namespace platform::openxr
