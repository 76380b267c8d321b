#include "platform/headset/openxr/HandReader.h"

namespace platform::openxr {
namespace {

/// By `HandBone`. OpenXR has no joint for the forearm, nor for the small bone at the root of the thumb.
constexpr XrHandJointEXT JointOfBone[] = {
    XR_HAND_JOINT_WRIST_EXT,
    XR_HAND_JOINT_WRIST_EXT,
    XR_HAND_JOINT_THUMB_METACARPAL_EXT,
    XR_HAND_JOINT_THUMB_METACARPAL_EXT,
    XR_HAND_JOINT_THUMB_PROXIMAL_EXT,
    XR_HAND_JOINT_THUMB_DISTAL_EXT,
    XR_HAND_JOINT_INDEX_PROXIMAL_EXT,
    XR_HAND_JOINT_INDEX_INTERMEDIATE_EXT,
    XR_HAND_JOINT_INDEX_DISTAL_EXT,
    XR_HAND_JOINT_MIDDLE_PROXIMAL_EXT,
    XR_HAND_JOINT_MIDDLE_INTERMEDIATE_EXT,
    XR_HAND_JOINT_MIDDLE_DISTAL_EXT,
    XR_HAND_JOINT_RING_PROXIMAL_EXT,
    XR_HAND_JOINT_RING_INTERMEDIATE_EXT,
    XR_HAND_JOINT_RING_DISTAL_EXT,
    XR_HAND_JOINT_LITTLE_METACARPAL_EXT,
    XR_HAND_JOINT_LITTLE_PROXIMAL_EXT,
    XR_HAND_JOINT_LITTLE_INTERMEDIATE_EXT,
    XR_HAND_JOINT_LITTLE_DISTAL_EXT,
    XR_HAND_JOINT_THUMB_TIP_EXT,
    XR_HAND_JOINT_INDEX_TIP_EXT,
    XR_HAND_JOINT_MIDDLE_TIP_EXT,
    XR_HAND_JOINT_RING_TIP_EXT,
    XR_HAND_JOINT_LITTLE_TIP_EXT,
};
static_assert(std::size(JointOfBone) == HandBoneCount);

/// A gesture begins below the first value and ends above the second, so that it does not flicker.
struct Threshold {
    float begins, ends;

    bool Holds(float value, bool held) const { return value < (held ? ends : begins); }
};
constexpr Threshold PinchMetres{0.02f, 0.035f};
constexpr Threshold FacingDegrees{55, 70};

/// A joint's z runs along its bone and its y out of the back of the hand; `HandState::pose` describes ours.
Quaternion JointFromBone(Side side) {
    return LookRotation(axis::Right, side == Side::Left ? -axis::Up : axis::Up);
}

/// From the shoulder through the index finger's knuckle, which a pinch does not move.
Pose Pointer(Side side, Vector3 knuckle, const Pose& head) {
    const Vector3 toShoulder(side == Side::Left ? -0.15f : 0.15f, -0.2f, -0.08f);
    const Vector3 shoulder = head.position + Euler(0, EulerAngles(head.rotation).y, 0) * toShoulder;
    return {knuckle, LookRotation(knuckle - shoulder)};
}

bool AllHave(HandReader::Joints joints, XrSpaceLocationFlags flags) {
    return std::ranges::all_of(joints, [&](const auto& joint) { return (joint.locationFlags & flags) == flags; });
}

}  // namespace

HandState HandReader::Read(Joints joints, const Pose& head) {
    if (!AllHave(joints, XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)) {
        *this = HandReader(_side);
        return {};
    }

    HandState hand{.connected = true, .tracked = true};
    hand.highConfidence = joints[XR_HAND_JOINT_WRIST_EXT].locationFlags & XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
    const Pose jointFromBone{.rotation = JointFromBone(_side)};
    hand.bones.reserve(HandBoneCount);
    for (const XrHandJointEXT joint : JointOfBone) hand.bones.push_back(FromXr(joints[joint].pose) * jointFromBone);
    hand.pose = hand.bones[size_t(HandBone::Wrist)];
    hand.pointer = Pointer(_side, hand.bones[size_t(HandBone::Index1)].position, head);
    ReadGestures(hand, FromXr(joints[XR_HAND_JOINT_PALM_EXT].pose), head);
    return hand;
}

void HandReader::ReadGestures(HandState& hand, const Pose& palm, const Pose& head) {
    _facesUser = FacingDegrees.Holds(Angle(palm.rotation * -axis::Up, head.position - palm.position), _facesUser);
    hand.pointerValid = !_facesUser;
    if (_facesUser) hand.status |= HandState::SystemGesture;

    const float gap =
        glm::distance(hand.bones[size_t(HandBone::ThumbTip)].position, hand.bones[size_t(HandBone::IndexTip)].position);
    const bool wasPinching = std::exchange(_isPinching, PinchMetres.Holds(gap, _isPinching));
    if (_isPinching && !wasPinching) {
        _isMenuPinch = _facesUser;
        if (_isMenuPinch && _side == Side::Left) hand.status |= HandState::MenuPressed;
    }
    hand.buttons.Set(ControllerButton::Trigger, _isPinching && !_isMenuPinch);
}

}  // namespace platform::openxr
