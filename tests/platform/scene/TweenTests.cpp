/*
 * Runs tweens on driven frames of 0.1 seconds and checks values, callbacks and how many tweens are
 * left. The cases cover a target that is destroyed, two tweens on one property, sequences, and
 * callbacks that change the scene during the update.
 */
#include "platform/scene/Tween.h"

#include "platform/scene/SceneTest.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Tweens = SceneTest;

TEST_F(Tweens, GoOnWhileInactiveAndDieWithTheirTarget) {
    auto& object = SceneObject::Create("A");
    object.SetActive(false);
    const Tween tween = TweenLocalX(object, 10, 1).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    Frames(4);
    EXPECT_NEAR(object.LocalPosition().x, 4, 1e-4);
    object.Destroy();
    Frames(10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(scene.TweenCount(), 0u);
}

TEST_F(Tweens, TheNewestWinsAndTheOlderStillCompletes) {
    auto& object = SceneObject::Create("A");
    bool completed = false;
    TweenLocalX(object, 10, 1).OnComplete([&] { completed = true; });
    Frames(2);
    TweenLocalX(object, -1, 0.2f);
    Frames(7);
    EXPECT_FALSE(completed);
    Frames();
    EXPECT_TRUE(completed);
    // The newer tween ended at 0.4 seconds, but the older one, which ran on to 1 second, no longer
    // writes the position.
    EXPECT_EQ(object.LocalPosition().x, -1);
}

TEST_F(Tweens, ASequenceRunsInOrderAndIsKilledAsOne) {
    auto& object = SceneObject::Create("A");
    const auto play = [&] {
        return Sequence(object)
            .Append(TweenLocalX(object, 1, 0.2f).SetEase(Ease::Linear))
            .Join(TweenLocalY(object, 1, 0.1f))
            .AppendInterval(0.2f)
            .AppendCallback([&] { diary.emplace_back("held"); })
            .Append(TweenLocalX(object, 0, 0.2f).SetEase(Ease::Linear))
            .OnComplete([&] { diary.push_back(fmt::format("done at {}", object.LocalPosition().x)); });
    };
    play();
    // Two frames go up, two hold and two come back. The last tween was made while x was 0, so it
    // has to take its start value when its turn comes, not when it is created.
    for (float expected : {0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f}) {
        Frames();
        EXPECT_NEAR(object.LocalPosition().x, expected, 1e-4);
    }
    EXPECT_THAT(TakeDiary(), ElementsAre("held", "done at 0"));

    const Tween again = play();
    // Three frames end inside the interval, so the kill comes before the callback and x stays at
    // 1.
    Frames(3);
    again.Kill();
    Frames(5);
    EXPECT_EQ(object.LocalPosition().x, 1);
    EXPECT_THAT(diary, IsEmpty());
    EXPECT_EQ(scene.TweenCount(), 0u);
}

TEST_F(Tweens, ACallbackMayDestroyTheParentAndStartMore) {
    auto& parent = SceneObject::Create("Parent");
    auto& child = parent.AddChild("Child");
    TweenLocalX(child, 1, 0.1f).OnComplete([&] {
        parent.Destroy();
        // These start on an object that has just been destroyed along with its parent, and none
        // may remain.
        for (int i = 0; i < 100; ++i) TweenScale(child, Vector3(2), 1);
    });
    TweenLocalY(child, 1, 0.1f).OnComplete([] { FAIL(); });
    Frames(2);
    EXPECT_EQ(scene.TweenCount(), 0u);
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace platform
