/*
 * Runs the session as a state machine driven by the runtime's events, and keeps the time for which
 * the current frame is predicted. `PollEvents` feeds `Enter`, which decides whether there are
 * frames; `BeginFrame` then stores the timing that locating, recentring and `EndFrame` all use.
 * Those calls therefore belong after `BeginFrame`, or they work with an older time.
 */
#include "platform/headset/openxr/Session.h"

#include "platform/headset/openxr/GraphicsBinding.h"

namespace platform::openxr {
namespace {

template <class Event>
const Event& As(const XrEventDataBuffer& buffer) {
    return reinterpret_cast<const Event&>(buffer);
}

// Replaces a turned eye by one that faces the way the head does. It turns the four corners of the
// field of view into head axes, projects them onto the plane one unit ahead and takes the box
// around them. For a display turned outwards by 10 degrees with an outer angle of 45, the outer
// tangent grows from 1 to tan 55, about 1.43. The eye's position is kept.
EyeView LookingAhead(Eye eye, const XrView& view) {
    constexpr float Far = 100;
    const Pose headFromEye = FromXr(view.pose);
    Vector2 min(Far), max(-Far);
    for (const float across : {view.fov.angleLeft, view.fov.angleRight}) {
        for (const float upwards : {view.fov.angleDown, view.fov.angleUp}) {
            const Vector3 corner = headFromEye.rotation * Vector3(std::tan(across), std::tan(upwards), 1);
            // The floor keeps a corner at or behind the eye's side from dividing by zero or
            // flipping its sign.
            const Vector2 tangents = Vector2(corner) / std::max(corner.z, 0.1f);
            min = glm::min(min, tangents);
            max = glm::max(max, tangents);
        }
    }
    return {eye, {headFromEye.position}, {.left = min.x, .right = max.x, .down = min.y, .up = max.y}};
}

}  // namespace

// The spaces are made by their member initializers, which call `Get`, so `_session` has to be
// declared before them. That order also destroys them before the session.
Session::Session(const Runtime& runtime) : _runtime(runtime), _session(CreateSessionForCurrentContext(runtime)) {}

void Session::PollEvents() {
    while (true) {
        // A fresh buffer for each event, since the runtime overwrites the type that it must find
        // set on the next call.
        XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
        const XrResult result = xrPollEvent(_runtime.Instance(), &event);
        Check(result, "report its events");
        if (result == XR_EVENT_UNAVAILABLE) return;

        if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            Enter(As<XrEventDataSessionStateChanged>(event).state);
        } else if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
            // Losing the instance is treated as losing the session, so `IsOver` covers both.
            Enter(XR_SESSION_STATE_LOSS_PENDING);
        } else if (event.type == XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING) {
            const auto& change = As<XrEventDataReferenceSpaceChangePending>(event);
            if (change.referenceSpaceType == XR_REFERENCE_SPACE_TYPE_LOCAL) _recenterAt = change.changeTime;
        } else if (event.type == user_presence::ChangedType) {
            _sensesUser = As<user_presence::Changed>(event).isUserPresent;
        }
    }
}

void Session::Enter(XrSessionState state) {
    _state = state;
    if (state == XR_SESSION_STATE_READY) {
        const XrSessionBeginInfo info{.type = XR_TYPE_SESSION_BEGIN_INFO, .primaryViewConfigurationType = Stereo};
        Check(xrBeginSession(Get(), &info), "begin the session");
        _isRunning = true;
    } else if (state == XR_SESSION_STATE_STOPPING) {
        // Cleared before the call, so that no more frames are begun even if ending fails.
        _isRunning = false;
        Check(xrEndSession(Get()), "end the session");
    } else if (IsOver()) {
        _isRunning = false;
    }
}

void Session::BeginFrame() {
    const XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO};
    // The wait must come before the begin, and it fills in `_frame`.
    Check(xrWaitFrame(Get(), &wait, &_frame), "time a frame");
    const XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO};
    Check(xrBeginFrame(Get(), &begin), "begin a frame");
    _isInFrame = true;
}

void Session::EndFrame(std::span<const XrCompositionLayerBaseHeader* const> layers, XrEnvironmentBlendMode blendMode) {
    // Cleared first, so a failing call does not leave the frame marked as open.
    _isInFrame = false;
    const XrFrameEndInfo info{.type = XR_TYPE_FRAME_END_INFO,
                              .displayTime = _frame.predictedDisplayTime,
                              .environmentBlendMode = blendMode,
                              .layerCount = uint32_t(layers.size()),
                              .layers = layers.data()};
    Check(xrEndFrame(Get(), &info), "show a frame");
}

bool Session::FollowRecentering() {
    // `_recenterAt` starts at 0, not empty, so the first origin is due from the start. A request
    // stays pending until the headset is worn and its orientation is known.
    if (!_recenterAt || _frame.predictedDisplayTime < *_recenterAt || !IsWorn()) return false;
    const XrSpaceLocation location = Locate(HeadSpace(), _localSpace.get());
    if (!(location.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)) return false;

    const Pose head = FromXr(location.pose);
    const bool hasPosition = location.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT;
    // Only the turn about the vertical axis is kept, so the horizon stays level: a head turned 90
    // degrees and tilted 30 down gives an origin turned 90 and not tilted. The pose is measured
    // from `_localSpace`, which stays put, so origins do not add up.
    const Pose origin{hasPosition ? head.position : Vector3(), Euler(0, EulerAngles(head.rotation).y, 0)};
    _trackingSpace = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL, origin);
    _recenterAt.reset();
    // The old value is returned: false for the first origin, true for later ones.
    return std::exchange(_hasOrigin, true);
}

std::optional<std::array<EyeView, 2>> Session::LocateEyes() const {
    const XrViewLocateInfo info{.type = XR_TYPE_VIEW_LOCATE_INFO,
                                .viewConfigurationType = Stereo,
                                .displayTime = _frame.predictedDisplayTime,
                                .space = HeadSpace()};
    XrViewState state{XR_TYPE_VIEW_STATE};
    XrView views[] = {{XR_TYPE_VIEW}, {XR_TYPE_VIEW}};
    uint32_t count = 0;
    Check(xrLocateViews(Get(), &info, &state, std::size(views), &count, views), "locate the eyes");
    if (!(state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT)) return std::nullopt;
    return std::array{LookingAhead(Eye::Left, views[0]), LookingAhead(Eye::Right, views[1])};
}

Handle<XrSpace> Session::CreateSpace(XrReferenceSpaceType type, const Pose& origin) const {
    return Create(
        xrCreateReferenceSpace, xrDestroySpace, Get(),
        {.type = XR_TYPE_REFERENCE_SPACE_CREATE_INFO, .referenceSpaceType = type, .poseInReferenceSpace = ToXr(origin)},
        "make a space");
}

XrSpaceLocation Session::Locate(XrSpace space, XrSpace base) const {
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    // Success does not mean that the device is tracked; callers have to look at `locationFlags`.
    Check(xrLocateSpace(space, base, _frame.predictedDisplayTime, &location), "locate a device");
    return location;
}

}  // namespace platform::openxr
