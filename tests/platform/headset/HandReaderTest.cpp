// The joints that an OpenXR runtime reports, turned into the hands that the input code reads.

#include "platform/headset/openxr/HandReader.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace platform::openxr {
namespace {

using Joints = std::array<XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT>;

/// In OpenXR's space, where the head looks along -z.
constexpr glm::vec3 HeadPosition{0, 1.6f, 0};

/// How a hand is held, by where its back and its fingers point, in OpenXR's space.
struct Holding {
    glm::vec3 back, fingers;
};
constexpr Holding PalmDown{{0, 1, 0}, {0, 0, -1}};
constexpr Holding PalmUp{{0, -1, 0}, {0, 0, -1}};
constexpr Holding PalmToTheFace{{0, 0, -1}, {0, 1, 0}};

/// A flat hand in OpenXR's convention: each joint's y out of the back of the hand and its -z along the fingers. A
/// pinch brings the thumb's tip to the index finger's.
Joints MakeJoints(Side side, Holding holding, bool pinches) {
    const glm::vec3 z = -holding.fingers, y = holding.back, x = glm::cross(y, z);
    const glm::quat rotation = glm::quat_cast(glm::mat3(x, y, z));
    const glm::vec3 wrist(side == Side::Left ? -0.2f : 0.2f, 1.2f, -0.4f);
    const float thumbSide = side == Side::Left ? 1 : -1;  // With the palm down, a right thumb is on the left.

    Joints joints{};
    const auto put = [&](XrHandJointEXT joint, glm::vec3 local) {
        const glm::vec3 at = wrist + rotation * local;
        joints[joint] = {.locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT |
                                          XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                                          XR_SPACE_LOCATION_POSITION_TRACKED_BIT,
                         .pose = {{rotation.x, rotation.y, rotation.z, rotation.w}, {at.x, at.y, at.z}},
                         .radius = 0.01f};
    };
    put(XR_HAND_JOINT_WRIST_EXT, {});
    put(XR_HAND_JOINT_PALM_EXT, {0, 0, -0.05f});
    const float fingerLengths[] = {-0.03f, -0.08f, -0.11f, -0.13f, -0.15f};
    for (int finger = 0; finger < 4; ++finger) {
        const float across = thumbSide * (0.02f - 0.015f * float(finger));
        for (int joint = 0; joint < 5; ++joint) {
            put(XrHandJointEXT(XR_HAND_JOINT_INDEX_METACARPAL_EXT + 5 * finger + joint),
                {across, 0, fingerLengths[joint]});
        }
    }
    const glm::vec3 indexTip(thumbSide * 0.02f, 0, -0.15f);
    for (int joint = 0; joint < 4; ++joint) {
        const float share = float(joint + 1) / 4;
        const glm::vec3 open(thumbSide * (0.03f + 0.035f * share), 0, -0.08f * share);
        put(XrHandJointEXT(XR_HAND_JOINT_THUMB_METACARPAL_EXT + joint),
            pinches ? glm::mix(glm::vec3(thumbSide * 0.03f, 0, 0), indexTip + glm::vec3(0, 0, 0.01f), share) : open);
    }
    return joints;
}

HandState Read(HandReader& reader, Side side, Holding holding, bool pinches = false) {
    const Joints joints = MakeJoints(side, holding, pinches);
    return reader.Read(joints, FromXr({{0, 0, 0, 1}, {HeadPosition.x, HeadPosition.y, HeadPosition.z}}));
}

float Roll(const HandState& hand) {
    return EulerAngles(hand.pose.rotation).z;
}

TEST(HandReader, APalmUpRollsTheLeftHandToNoughtAndTheRightToHalfATurn) {
    for (const Side side : BothSides) {
        SCOPED_TRACE(side == Side::Left ? "left" : "right");
        const float palmUpRoll = side == Side::Left ? 0 : 180;
        HandReader reader(side);
        const HandState up = Read(reader, side, PalmUp);
        EXPECT_TRUE(up.connected && up.tracked && up.highConfidence);
        EXPECT_EQ(up.bones.size(), size_t(HandBoneCount));
        EXPECT_NEAR(DeltaAngle(palmUpRoll, Roll(up)), 0, 1);
        EXPECT_NEAR(std::abs(DeltaAngle(palmUpRoll, Roll(Read(reader, side, PalmDown)))), 180, 1);

        // The pointer leaves from the index finger's knuckle, and aims ahead, away from the user.
        const HandState down = Read(reader, side, PalmDown);
        EXPECT_TRUE(down.pointerValid);
        EXPECT_EQ(down.pointer.position, down.bones[size_t(HandBone::Index1)].position);
        EXPECT_GT((down.pointer.rotation * axis::Forward).z, 0.8f);
    }
}

TEST(HandReader, APinchIsTheTriggerAndAPinchOfTheLeftPalmFacingTheUserIsTheMenuForOneFrame) {
    HandReader right(Side::Right);
    EXPECT_FALSE(Read(right, Side::Right, PalmDown).buttons.Held(ControllerButton::Trigger));
    EXPECT_TRUE(Read(right, Side::Right, PalmDown, true).buttons.Held(ControllerButton::Trigger));
    EXPECT_FALSE(Read(right, Side::Right, PalmDown).buttons.Held(ControllerButton::Trigger));

    HandReader left(Side::Left);
    const HandState facing = Read(left, Side::Left, PalmToTheFace);
    EXPECT_FALSE(facing.pointerValid);
    EXPECT_EQ(facing.status, HandState::SystemGesture);

    const HandState pressed = Read(left, Side::Left, PalmToTheFace, true);
    EXPECT_EQ(pressed.status, HandState::SystemGesture | HandState::MenuPressed);
    EXPECT_FALSE(pressed.buttons.Held(ControllerButton::Trigger));
    const HandState held = Read(left, Side::Left, PalmToTheFace, true);
    EXPECT_EQ(held.status, HandState::SystemGesture);
    // Turned away while still pinching, it is no click: that pinch was the menu's.
    EXPECT_FALSE(Read(left, Side::Left, PalmDown, true).buttons.Held(ControllerButton::Trigger));
    EXPECT_EQ(Read(left, Side::Left, PalmDown).status, 0u);

    // The right hand has no menu.
    Read(right, Side::Right, PalmToTheFace);
    EXPECT_EQ(Read(right, Side::Right, PalmToTheFace, true).status, HandState::SystemGesture);
}

TEST(HandReader, AHandWithAJointThatIsNotLocatedIsNotThere) {
    HandReader reader(Side::Left);
    Joints joints = MakeJoints(Side::Left, PalmDown, false);
    joints[XR_HAND_JOINT_LITTLE_TIP_EXT].locationFlags = 0;
    const HandState hand = reader.Read(joints, {});
    EXPECT_FALSE(hand.connected || hand.tracked);
    EXPECT_TRUE(hand.bones.empty());
}

}  // namespace
}  // namespace platform::openxr
