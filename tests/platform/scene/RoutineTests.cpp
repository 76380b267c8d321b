/*
 * Drives coroutines through frames of 0.1 seconds to check when they resume, what ends them and
 * where their exceptions go. The small routines at the top are the material: they wait, repeat,
 * fail, catch or wrap another routine. Starting one runs it at once up to its first wait; frames
 * do the rest.
 */
#include "platform/scene/SceneTest.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Routines = SceneTest;

Routine Waits(int* step, const bool* go) {
    *step = 1;
    co_await EndOfFrame();
    *step = 2;
    co_await Delay(0.3);
    *step = 3;
    co_await Until([go] { return *go; });
    *step = 4;
}

// The unnamed parameter lives in the coroutine's frame, so the use count of the pointer shows
// whether that frame still exists.
Routine EveryFrame(Action action, std::shared_ptr<int> /*held*/ = {}) {
    for (;;) {
        action();
        co_await NextFrame();
    }
}

Routine Fails() {
    co_await NextFrame();
    throw std::runtime_error("inner");
}

Routine CatchesOnce(std::string* caught) {
    try {
        co_await Fails();
    } catch (const std::exception& error) {
        *caught = error.what();
    }
    co_await Fails();
}

Routine Around(Routine inner) {
    co_await inner;
}

TEST_F(Routines, RunAtOnceAndThenAsTheirWaitsEnd) {
    int step = 0;
    bool go = false;
    const RoutineHandle routine = AddProbe("A").StartRoutine(Waits(&step, &go));
    std::vector steps{step};
    for (int frame = 0; frame < 6; ++frame) {
        go = frame == 5;
        Frames();
        steps.push_back(step);
    }
    // The first frame's end brings step 2 at 0.1 seconds, so the delay of 0.3 ends in the fourth
    // frame. The condition turns true only in the sixth.
    EXPECT_THAT(steps, ElementsAre(1, 2, 2, 2, 3, 3, 4));
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Routines, OutliveDisablingButNotDeactivation) {
    auto& probe = AddProbe("A");
    const auto count = std::make_shared<int>();
    probe.StartRoutine(Around(EveryFrame([&] { ++*count; }, count)));
    probe.SetEnabled(false);
    Frames(2);
    probe.Object().SetActive(false);
    EXPECT_EQ(count.use_count(), 1);
    EXPECT_FALSE(probe.StartRoutine(EveryFrame([&] { ++*count; })).IsRunning());

    probe.Object().SetActive(true);
    Frames(2);
    // One run at the start and two while disabled make 3. The refused routine never ran, and
    // reactivating does not revive the first.
    EXPECT_EQ(*count, 3);
}

TEST_F(Routines, MayDestroyTheirOwnObjectInAnyStep) {
    // Step 1 runs inside StartRoutine itself, step 3 in the second frame.
    for (int fatalStep : {1, 3}) {
        auto& probe = AddProbe("A");
        int steps = 0;
        probe.StartRoutine(Around(EveryFrame([&] {
            if (++steps == fatalStep) probe.Object().Destroy();
        })));
        Frames(5);
        EXPECT_EQ(steps, fatalStep);
    }
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Routines, AFailureReachesTheCallerAndAtLastTheConsole) {
    std::string caught;
    const RoutineHandle routine = AddProbe("A").StartRoutine(CatchesOnce(&caught));
    Frames();
    EXPECT_EQ(caught, "inner");
    EXPECT_THAT(errors, IsEmpty());
    Frames();
    EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("inner")));
    EXPECT_FALSE(routine.IsRunning());
}

}  // namespace
}  // namespace platform
