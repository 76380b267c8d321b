/*
 * Checks who is called when an event or a handler chain is raised, and in what order. Handlers
 * write to the fixture's diary or to counters, and what they throw ends up in its error list. The
 * cases change the subscriptions between raises, during one, and from another thread.
 */
#include <thread>

#include "platform/scene/SceneTest.h"

namespace platform {
namespace {

using testing::ElementsAre;
using Events = SceneTest;

struct Counter final : Component {
    void Add(int amount) { total += amount; }
    void Tick() { ++total; }

    int total = 0;
};

TEST_F(Events, ASubscriptionIsKeyedByOwnerAndMethodAndWorksWhileInactive) {
    Event<int> event;
    auto& counter = SceneObject::Create("A").Add<Counter>();
    event.Subscribe(&counter, &Counter::Add);
    event.Subscribe(&counter, &Counter::Add);
    event.Subscribe(&counter, &Counter::Tick);
    counter.Object().SetActive(false);
    // Add counts once although it was subscribed twice, and Tick takes no argument: 10 + 1 = 11.
    // After Add is gone, Tick alone makes it 12.
    event.Raise(10);
    EXPECT_EQ(counter.total, 11);

    event.Unsubscribe(&counter, &Counter::Add);
    event.Raise(10);
    EXPECT_EQ(counter.total, 12);

    counter.Destroy();
    EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(Events, AHandlerMayDestroyALaterSubscriberSubscribeThrowAndEndTheEvent) {
    auto event = std::make_unique<Event<>>();
    Subscriber owner;
    auto& victim = SceneObject::Create("Victim");
    event->Subscribe(&owner, [&] {
        victim.Destroy();
        event->Subscribe(&owner, [&] { diary.emplace_back("too late"); });
        // The event is gone while its own Raise is still running, yet the last handler has to be
        // called. The throw comes at the end because nothing after it would run.
        event.reset();
        throw std::runtime_error("failed");
    });
    event->Subscribe(&victim, [&] { diary.emplace_back("victim"); });
    event->Subscribe(&owner, [&] { diary.emplace_back("last"); });

    event->Raise();
    EXPECT_THAT(diary, ElementsAre("last"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Events, AChainAsksTheNewestFirstUntilOneAccepts) {
    HandlerChain<> chain;
    Subscriber owner;
    EXPECT_FALSE(chain.Raise());
    for (std::string name : {"home", "panel", "tip"}) {
        // Only "tip" returns false and passes the call on; "panel" accepts, so "home" is not
        // asked.
        chain.Subscribe(&owner, [&, name] { return diary.emplace_back(name) != "tip"; });
    }
    EXPECT_TRUE(chain.Raise());
    EXPECT_THAT(diary, ElementsAre("tip", "panel"));
}

TEST_F(Events, ThreadsRaiseWhileOthersSubscribe) {
    Event<> event;
    Subscriber owner;
    std::atomic<int> calls = 0;
    event.Subscribe(&owner, [&] { ++calls; });
    {
        // The thread is joined at the end of this block, so every raise is over before the calls
        // are compared.
        std::jthread raiser([&] {
            for (int i = 0; i < 2000; ++i) event.Raise();
        });
        for (int i = 0; i < 2000; ++i) {
            Subscriber passing;
            event.Subscribe(&passing, [] {});
        }
    }
    EXPECT_EQ(calls, 2000);
}

}  // namespace
}  // namespace platform
