#pragma once

#include <span>

#include "platform/headset/InputState.h"
#include "platform/headset/openxr/Api.h"

namespace platform::openxr {

/// Turns the joints of one hand, frame after frame, into its bones, its pointer and its gestures. OpenXR gives no more
/// than the joints, so the gestures are ours, and the same under every runtime.
class HandReader {
public:
    using Joints = std::span<const XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT>;

    explicit HandReader(Side side) : _side(side) {}

    /// The joints and the head are in tracking space. A hand with a joint that is not located is not tracked.
    HandState Read(Joints joints, const Pose& head);

private:
    void ReadGestures(HandState& hand, const Pose& palm, const Pose& head);

    Side _side;
    bool _facesUser = false;
    bool _isPinching = false;
    bool _isMenuPinch = false;  // It began while the palm faced the user.
};

}  // namespace platform::openxr
