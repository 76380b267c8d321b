/*
 * Checks a member's body pose from tracked input, through its byte form, to the scene objects that
 * show it. Sample supplies poses with a head and a right hand but no left hand, so absent hands
 * are covered along the way. The entity tests keep one order: set the user id, load, step the
 * stage so that the skeleton arrives, and only then apply stream data. Scene time moves through
 * the stage's Step and Advance, which lets playback be measured part-way.
 */
#include <cstring>
#include <limits>

#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "rooms/avatar/AvatarEntity.h"
#include "rooms/avatar/AvatarModel.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/avatar/RoomSpawnPoints.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

using testing::Optional;

MATCHER_P2(IsNearPoint, expected, tolerance, "") {
    return glm::length(arg - expected) <= tolerance;
}

BodyPose Sample(float x) {
    return {.head = {{x, 0.1f, 0}, Euler(10, 20, 0)},
            .hands = {.right = Pose{{x + 0.2f, -0.3f, 0.3f}, Euler(0, 5, 0)}}};
}

TEST(BodyStream, APoseComesBackAsItWentAndABrokenPacketIsRefused) {
    const BodyPose sent = Sample(0.5f);
    const auto bytes = bodystream::Write(sent);
    const auto read = bodystream::Read(bytes);
    ASSERT_TRUE(read);
    EXPECT_THAT(read->head.position, IsNearPoint(sent.head.position, 1e-6f));
    // The dot product of two unit quaternions is 1 when they are equal. The negated quaternion,
    // though the same rotation, would give -1, so the sign has to survive too.
    EXPECT_NEAR(glm::dot(read->head.rotation, sent.head.rotation), 1, 1e-6);
    EXPECT_FALSE(read->hands.left);
    EXPECT_THAT(read->hands.right->position, IsNearPoint(sent.hands.right->position, 1e-6f));

    // Overwrites one float in a copy, leaving the good packet intact for the other cases. It uses
    // memcpy because an offset such as 2 is not aligned for a float.
    const auto edited = [&](std::size_t at, float value) {
        auto copy = bytes;
        std::memcpy(copy.data() + at, &value, sizeof value);
        return copy;
    };
    auto unknownFlag = bytes, wrongVersion = bytes, longer = bytes, shorter = bytes;
    // Byte 1 holds the flags; bit 0 announces the left hand, and 4 is a bit that no hand uses.
    // Byte 0 is the version.
    unknownFlag[1] |= 4;
    wrongVersion[0] = 2;
    longer.push_back(0);
    shorter.pop_back();
    auto claimsLeft = bytes;
    claimsLeft[1] |= 1;  // Says that both hands follow, but only one does.
    // Offsets follow the layout: the head position starts at 2, after version and flags, and its
    // three 4-byte floats end at 14, where the rotation starts. The cases at offset 2 therefore
    // spoil only the head's x.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> broken = {
        {"empty", {}},
        {"unknown flag", unknownFlag},
        {"wrong version", wrongVersion},
        {"longer", longer},
        {"shorter", shorter},
        {"a hand too few", claimsLeft},
        {"not a number", edited(2, std::numeric_limits<float>::quiet_NaN())},
        {"out of reach", edited(2, 50)},
        {"no rotation", edited(2 + 12, 0)},
    };
    // Each packet is taken by value because the table is const and one case is still edited inside
    // the loop.
    for (auto [why, packet] : broken) {
        // The rotation test needs all four parts at zero.
        if (std::string_view(why) == "no rotation") {
            // Clears bytes 14 to 29, the four floats of the head rotation. A quaternion of length
            // zero cannot be normalised into a rotation.
            for (int i = 0; i < 4; ++i) std::memset(packet.data() + 2 + 12 + 4 * i, 0, 4);
        }
        EXPECT_FALSE(bodystream::Read(packet)) << why;
    }
}

TEST(BodyStream, AHandOnAMouseCursorRestsBelowTheHeadAndPointsAlongItsRay) {
    InputState input;
    input.head = {{0, 0, 0}, Euler(0, 90, 0)};
    input.controllers.right = {
        .connected = true, .positionTracked = true, .isCursor = true, .pose = {{0, 0, 0}, Euler(20, 80, 0)}};
    // The cursor's own position is zero here, so the expected hand can only come from the head:
    // 0.32 ahead (+x), 0.32 below, and 0.18 to the right (-z). The rotation, in contrast, is the
    // controller's own.
    const BodyPose body = BodyFromInput(input);
    ASSERT_TRUE(body.hands.right);
    EXPECT_FALSE(body.hands.left) << "an absent controller shows no hand";
    // Turned right by 90°, the head's right is -z and its front +x.
    EXPECT_THAT(body.hands.right->position, IsNearPoint(Vector3(0.32f, -0.32f, -0.18f), 1e-4f));
    EXPECT_NEAR(glm::dot(body.hands.right->rotation, input.controllers.right.pose.rotation), 1, 1e-5);

    // Without the cursor flag the tracked position passes through unchanged, with no offset from
    // the head.
    input.controllers.right.isCursor = false;
    input.controllers.right.pose.position = {0.1f, -0.2f, 0.3f};
    EXPECT_THAT(BodyFromInput(input).hands.right->position, IsNearPoint(Vector3(0.1f, -0.2f, 0.3f), 1e-6f));
}

// Counts the skeleton notifications, so that a test can tell one load from a repeated one.
class Entity final : public AvatarEntity {
public:
    int loaded = 0;

private:
    void OnSkeletonLoaded() override { ++loaded; }
};

TEST(Avatar, ARemoteAvatarLoadsInALaterFrameAndMovesSmoothlyToEachPose) {
    test::Stage stage;
    auto& entity = SceneObject::Create("RemoteAvatar").Add<Entity>();
    entity.userId = 42;
    const auto query = AvatarEntity::UserHasAvatar(42);
    EXPECT_FALSE(query.IsDone());
    entity.LoadUser();
    EXPECT_FALSE(entity.IsSkeletonLoaded());
    stage.Step();
    EXPECT_TRUE(query.IsDone() && query.HasAvatar());
    // User id 0 has no avatar, and the answer is read without stepping the stage.
    EXPECT_FALSE(AvatarEntity::UserHasAvatar(0).HasAvatar());
    ASSERT_TRUE(entity.IsSkeletonLoaded());
    EXPECT_EQ(entity.loaded, 1);
    EXPECT_FALSE(entity.Head()->IsActiveSelf()) << "no pose yet";

    ASSERT_TRUE(entity.ApplyStreamData(bodystream::Write(Sample(0))));
    EXPECT_TRUE(entity.Head()->IsActiveSelf());
    EXPECT_TRUE(entity.Hand(Side::Right)->IsActiveSelf());
    EXPECT_FALSE(entity.Hand(Side::Left)->IsActiveSelf());
    // The delay is the time over which the entity moves to a newly received pose. It is set after
    // the first pose, which shows at once because there is nothing to move from.
    entity.SetPlaybackDelay(0.08f);
    ASSERT_TRUE(entity.ApplyStreamData(bodystream::Write(Sample(0.8f))));
    EXPECT_THAT(entity.Head()->LocalPosition(), IsNearPoint(Vector3(0, 0.1f, 0), 1e-5f));
    // Half of the 0.08 s has passed, so x should be about half of 0.8. The wide bounds of 0.1 and
    // 0.7 allow for frame steps and easing. The next 0.1 s goes past the end, where x must rest at
    // 0.8 and not overshoot.
    stage.Advance(0.04);
    const float x = entity.Head()->LocalPosition().x;
    EXPECT_GT(x, 0.1f);
    EXPECT_LT(x, 0.7f);
    stage.Advance(0.1);
    EXPECT_THAT(entity.Head()->LocalPosition(), IsNearPoint(Vector3(0.8f, 0.1f, 0), 1e-5f));

    // Three bytes hold the version, the flags and a single byte of the head, so the packet is
    // refused.
    EXPECT_FALSE(entity.ApplyStreamData(std::vector<std::uint8_t>{1, 0, 2}));
    stage.Advance(0.1);
    EXPECT_THAT(entity.Head()->LocalPosition(), IsNearPoint(Vector3(0.8f, 0.1f, 0), 1e-5f)) << "it keeps its pose";
}

TEST(Avatar, EveryRoomSeatsFiveMembersApartFacingTheScreen) {
    for (const SceneModelNames scene :
         {SceneModelNames::CinemaSceneModel_3Cam, SceneModelNames::VoidBackground, SceneModelNames::SpaceScene,
          SceneModelNames::LunarCinemaMesh, SceneModelNames::IMAXCinemaScene, SceneModelNames::Lobby}) {
        const auto points = RoomSpawnPoints(scene);
        const int room = static_cast<int>(scene);
        // An assertion and not an expectation, since the lines below index into the points.
        ASSERT_GE(points.size(), 5U) << room;
        EXPECT_THAT(points[0].position, IsNearPoint(Vector3(0), 0)) << room;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a seat with itself.
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                EXPECT_GT(glm::length(points[i].position - points[j].position), 0.6f) << room << i << j;
            }
            // Turned towards the middle of the screen, which is ahead of the middle seat.
            const Vector3 forward = points[i].Forward();
            EXPECT_GT(forward.z, 0.9f);
            // Opposite signs mean turning inwards: a seat at x = 1 must look towards negative x,
            // one at x = -1 towards positive x. The middle seat gives 0, which also passes.
            EXPECT_LE(forward.x * points[i].position.x, 0) << room << i;
        }
    }
}

TEST(Avatar, AMemberIsSeenAsAHeadAndHandsInTheirOwnColourUnderTheirTag) {
    test::Stage stage;
    SceneObject& player = SceneObject::Create("Player");
    player.SetLocalPosition({0, 0, 1.5f});
    // The half turn points the player's front along world -z.
    player.SetLocalEulerAngles({0, 180, 0});
    auto& entity = player.Add<Entity>();
    entity.userId = 7;
    entity.LoadUser();
    stage.Step();
    BodyPose pose = Sample(0);
    pose.head.rotation = Quaternion(1, 0, 0, 0);
    // Sample leaves the left hand out, and the picture is checked at that hand below.
    pose.hands.left = Pose{{-0.2f, -0.3f, 0.3f}, Quaternion(1, 0, 0, 0)};
    ASSERT_TRUE(entity.ApplyStreamData(bodystream::Write(pose)));

    SceneObject& tag = player.AddChild("Tip", [](SceneObject& root) {
        PlayerTagParts parts = BuildPlayerTag(root);
        parts.name.SetText("Audience");
    });
    tag.SetPosition(entity.Head()->Position() + Vector3(0, playertag::AboveHead, 0));
    // As a child, the tag would otherwise inherit the player's half turn.
    tag.SetRotation(Euler(0, 0, 0));

    stage.SavePicture("/tmp/zorvix-avatar.png");
    // The skull shows in the member's colour, lit; behind it is the black of an empty scene.
    const Color skull = stage.ColorAt(entity.Head()->Position() + Vector3(0, 0.07f, 0));
    EXPECT_GT(skull.r + skull.g + skull.b, 0.3f);
    // World -z is the player's front, so the sampled point lies slightly in front of the hand's
    // origin.
    EXPECT_GT(stage.ColorAt(entity.Hand(Side::Left)->Position() + Vector3(0, 0, -0.05f)).r, 0.1f);
}

}  // namespace
}  // namespace RidizuZO
