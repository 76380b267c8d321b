/*
 * Checks the conventions of space: how angles turn things, how children follow a parent, and what
 * a ray hits. Expected values are worked out by hand and compared within a thousandth of a unit.
 */
#include "platform/scene/Collider.h"
#include "platform/scene/SceneTest.h"

namespace platform {
namespace {

using Space = SceneTest;

MATCHER_P3(IsNear, x, y, z, "") {
    *result_listener << "which is " << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::distance(arg, Vector3(x, y, z)) < 1e-3f;
}

TEST_F(Space, PitchLooksDownYawLooksRightAndAnglesReadBackUnsigned) {
    EXPECT_THAT(Euler(90, 0, 0) * axis::Forward, IsNear(0, -1, 0));
    EXPECT_THAT(Euler(0, 90, 0) * axis::Forward, IsNear(1, 0, 0));
    // Roll comes first, then pitch, then yaw: right turns to up, up to forward, and forward back
    // to right.
    EXPECT_THAT(Euler(90, 90, 90) * axis::Right, IsNear(1, 0, 0));
    EXPECT_THAT(EulerAngles(Euler(-10, 200, -30)), IsNear(350, 200, 330));
    // Looking straight down, yaw and roll turn about the same line, so the whole turn is read back
    // as yaw.
    EXPECT_THAT(EulerAngles(Euler(90, 40, 0)), IsNear(90, 40, 0));
    EXPECT_THAT(EulerAngles(Euler(0, 33, 0) * Euler(20, 0, 0)), IsNear(20, 33, 0));
    EXPECT_THAT(EulerAngles(LookRotation({-1, 0, 1})), IsNear(0, 315, 0));
}

TEST_F(Space, ChildrenFollowTheirParentAndCanLeaveItInPlace) {
    auto& parent = SceneObject::Create("Parent");
    auto& child = parent.AddChild("Child");
    child.SetLocalPosition({0, 0, 1});
    EXPECT_THAT(child.Position(), IsNear(0, 0, 1));

    parent.SetLocalPose({{0, 5, 0}, Euler(0, 90, 0)});
    parent.SetLocalScale(2);
    // Scale, rotation and position apply in that order: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (2, 5, 0).
    EXPECT_THAT(child.Position(), IsNear(2, 5, 0));

    child.SetParent(nullptr, true);
    EXPECT_THAT(child.LocalPosition(), IsNear(2, 5, 0));
    EXPECT_THAT(child.LocalScale(), IsNear(2, 2, 2));
    EXPECT_THAT(child.Forward(), IsNear(1, 0, 0));
}

TEST_F(Space, ARayHitsTheNearestColliderFromOutsideOrInside) {
    const auto place = [](const char* name, float z, float scale) -> SceneObject& {
        auto& object = SceneObject::Create(name);
        object.SetLocalPosition({0, 0, z});
        object.SetLocalScale(scale);
        return object;
    };
    place("Sphere", 0, 20).Add<SphereCollider>();
    place("Box", 6, 2).Add<BoxCollider>();
    place("Mesh", 3, 2).Add<MeshCollider>().SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});

    // This ray passes beside the box, which reaches to 1, and beside the triangle, which is only
    // 0.25 wide to each side at that height.
    EXPECT_EQ(Raycast({{1.5f, 1.5f, 0}})->collider->Object().Name(), "Sphere");
    EXPECT_FALSE(Raycast({}, 2.9f));
    for (float distance : {3, 5, 10}) {
        const auto hit = Raycast({});
        ASSERT_TRUE(hit);
        EXPECT_THAT(hit->point, IsNear(0, 0, distance));
        EXPECT_THAT(hit->normal, IsNear(0, 0, -1));
        // Switching off each collider that was hit opens the way to the next, from 3 to 5 to 10.
        hit->collider->SetEnabled(false);
    }
    EXPECT_FALSE(Raycast({}));
}

}  // namespace
}  // namespace platform
