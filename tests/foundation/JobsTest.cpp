#include <latch>

#include "Foundation.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/jobs/ZorvixTaskManager.h"

namespace RidizuZO {
namespace {

using testing::HasSubstr;

/// Jobs wait until `Run` starts the worker, so that the order in which they were queued is all that counts.
class Jobs : public Foundation {
protected:
    ~Jobs() override { CoroutineManager::Final(); }

    static void Run(const std::vector<Handle>& awaited) {
        CoroutineManager::Initial();
        for (const Handle& handle : awaited) ASSERT_TRUE(test::Eventually([&] { return handle.IsDone(); }));
    }

    Job<> TwoSteps(std::string name) {
        trace += name;
        co_await CM::NextStep();
        trace += name;
    }

    JobOptions<void> Traced(int timeout = -1) {
        return {.onSucceed = [this] { trace += "succeeded;"; },
                .onException = [this](const std::exception& error) { trace += std::string(error.what()) + ";"; },
                .timeout = timeout};
    }

    std::string trace;
};

Job<> WaitFor(std::function<bool()> condition, std::shared_ptr<int> /*held*/ = {}) {
    co_await CM::WaitUntil(condition);
}

Job<std::unique_ptr<int>> Halve(int number) {
    co_await CM::NextStep();
    if (number % 2 != 0) throw std::runtime_error("odd");
    co_return std::make_unique<int>(number / 2);
}

Job<int> CountHalvings(int number) {
    for (int count = 0;; ++count) {
        try {
            number = *co_await Halve(number);
        } catch (const std::runtime_error&) {
            co_return count;
        }
    }
}

TEST_F(Jobs, RunByPriorityAndThenNewestFirst) {
    Run({CoroutineManager::StartCoroutine(TwoSteps("a"), {.priority = CoroutinePriority::Browse}),
         CoroutineManager::StartCoroutine(TwoSteps("b"), {.priority = CoroutinePriority::ReadDB}),
         CoroutineManager::StartCoroutine(TwoSteps("c"), {.priority = CoroutinePriority::Browse}),
         CoroutineManager::StartCoroutine(TwoSteps("d"))});
    EXPECT_EQ(trace, "bbccaadd");
}

TEST_F(Jobs, AJobQueuedByAStepPreemptsAnOlderOneAndAPausedJobHoldsNobodyUp) {
    const auto parent = [](Job<> child, std::string& trace) -> Job<> {
        CoroutineManager::StartCoroutine(std::move(child));
        co_await CM::NextStep();
        trace += "parent";
    };
    const Handle paused =
        CoroutineManager::StartCoroutine(WaitFor([] { return false; }), {.priority = CoroutinePriority::LoadPicture});
    Run({CoroutineManager::StartCoroutine(parent(TwoSteps("c"), trace))});
    EXPECT_EQ(trace, "ccparent");
    EXPECT_EQ(paused.GetStatus(), CoroutineState::Waiting);
}

TEST_F(Jobs, ResultsAndFailuresPassThroughNestedJobs) {
    int count = 0;
    Run({CoroutineManager::StartCoroutine(CountHalvings(40), {.onSucceed = [&](int result) { count = result; }})});
    EXPECT_EQ(count, 3);
}

TEST_F(Jobs, EachWayToFailCallsTheFailureCallbackOnce) {
    const auto never = [] { return false; };
    const auto throws = []() -> Job<> { co_await Halve(1); };
    auto held = std::make_shared<int>();
    Clock::Drive();

    const Handle stopped = CoroutineManager::StartCoroutine(WaitFor(never, held), Traced());
    const Handle late = CoroutineManager::StartCoroutine(WaitFor(never), Traced(5));
    Run({CoroutineManager::StartCoroutine(throws(), Traced())});
    Run({CoroutineManager::StartCoroutine(WaitFor([]() -> bool { throw std::runtime_error("predicate"); }), Traced())});
    CoroutineManager::StopCoroutine(stopped);
    Run({stopped});
    Clock::Advance(5.1);
    Run({late});

    EXPECT_EQ(trace, "odd;predicate;Cancel Manipulated;Timeout;");
    EXPECT_EQ(stopped.GetStatus(), CoroutineState::Failed);
    EXPECT_EQ(held.use_count(), 1) << "A stopped job lets go of what it holds, though its handle lives.";
}

TEST_F(Jobs, TheWorkerSurvivesACallbackThatThrows) {
    const Handle next = CoroutineManager::StartCoroutine(TwoSteps("a"));
    const Handle broken =
        CoroutineManager::StartCoroutine(TwoSteps("b"), {.onSucceed = [] { throw std::runtime_error("oops"); }});
    Run({next});
    EXPECT_FALSE(broken.IsDone());
    EXPECT_THAT(Console(), HasSubstr("ExceptionOccurred while OnSucceedCallback: oops"));
}

TEST_F(Jobs, ThousandsOfTrivialJobsNeedNoSleep) {
    std::vector<Handle> handles;
    for (int job = 0; job < 5000; ++job) handles.push_back(CoroutineManager::StartCoroutine(TwoSteps("x")));
    Run({handles.front()});
    EXPECT_EQ(trace.size(), 10'000u);
}

TEST_F(Foundation, QueuedStepsRunInOrderInOneFrameAndWithoutTheLock) {
    auto& queue = managers.Add<UIThread>();
    std::string trace;
    const auto twoFrames = [](std::string& trace) -> Routine {
        trace += "r";
        co_await Until([&] { return trace.ends_with("!"); });
        trace += "R";
    };
    queue.Enqueue([&] {
        // This would never return if the step ran under the queue's lock.
        std::jthread([&] { queue.Enqueue([&](int number) { trace += std::to_string(number); }, 3); });
        trace += "1";
    });
    queue.Enqueue([] { throw std::runtime_error("in a step"); });
    queue.Enqueue(twoFrames(trace));

    Frame();
    EXPECT_EQ(trace, "1r3");
    EXPECT_THAT(Console(), HasSubstr("in a step"));
    trace += "!";
    Frame();
    EXPECT_EQ(trace, "1r3!R");
}

TEST_F(Foundation, TheFirstManagerToWakeKeepsTheRole) {
    auto& first = managers.Add<UIThread>();
    const Ref<UIThread> second = managers.Add<UIThread>();
    EXPECT_FALSE(second);
    EXPECT_EQ(UIThread::Singleton(), &first);
    first.Destroy();
    EXPECT_EQ(UIThread::Singleton(), nullptr);
    EXPECT_THAT(Console(), HasSubstr("OnDestroy:Managers (RidizuZO::UIThread)"));
}

TEST_F(Foundation, TasksRunNewestFirstAndOutliveAFailure) {
    struct Task final : BaseZorvixTask {
        explicit Task(Action work) : BaseZorvixTask(ZorvixTaskType::UpdateVideoTask), work(std::move(work)) {}
        bool doTask() override { return work(), true; }
        Action work;
    };
    std::latch busy(1), queued(1), done(1);
    std::string trace;
    auto& tasks = managers.Add<ZorvixTaskManager>();
    const auto add = [&](Action work) { tasks.AddEventTask(std::make_unique<Task>(std::move(work))); };

    add([&] { busy.count_down(), queued.wait(); });
    busy.wait();
    add([&] { trace += "a", done.count_down(); });
    add([] { throw std::runtime_error("in a task"); });
    add([&] { trace += "c"; });
    queued.count_down();
    done.wait();
    tasks.Destroy();
    EXPECT_EQ(trace, "ca");
}

}  // namespace
}  // namespace RidizuZO
