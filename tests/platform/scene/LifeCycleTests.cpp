/*
 * Pins down when component hooks run and in what order, as probes note them in the fixture's
 * diary. Objects are built, switched, renamed and destroyed between driven frames, and the diary
 * is compared after each stage. TakeDiary also empties it, so each comparison sees only what
 * happened since the last one.
 */
#include "platform/scene/SceneTest.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using LifeCycle = SceneTest;

TEST_F(LifeCycle, TemplateWakesWholeAndParentsFirstOnceItIsBuilt) {
    auto& object = Instantiate({"A", [&](SceneObject& root) {
                                    AddProbe(root.AddChild("B"));
                                    AddProbe(root.AddChild("Hidden")).Object().SetActive(false);
                                    AddProbe(root);
                                    EXPECT_THAT(diary, IsEmpty());
                                }});
    // The root wakes first although its probe was added last. Every Awake comes before the first
    // OnEnable, and the inactive child gets neither.
    EXPECT_THAT(TakeDiary(), ElementsAre("A(Clone).Awake", "B.Awake", "A(Clone).OnEnable", "B.OnEnable"));

    object.SetName("A");
    Frames();
    EXPECT_THAT(TakeDiary(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update"));

    object.Destroy();
    EXPECT_THAT(TakeDiary(), ElementsAre("A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
}

TEST_F(LifeCycle, StartWaitsUntilTheComponentIsActiveAndEnabled) {
    auto& probe = AddProbe("A");
    probe.SetEnabled(false);
    Frames();
    probe.Object().SetActive(false);
    // Enabling the component on an inactive object calls no hook; OnEnable and Start wait for the
    // activation below.
    probe.SetEnabled(true);
    Frames();
    EXPECT_THAT(TakeDiary(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));

    probe.Object().SetActive(true);
    Frames(2);
    EXPECT_THAT(TakeDiary(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.Update"));
}

TEST_F(LifeCycle, AnyHookMayDestroyItsComponentItsObjectOrItsParent) {
    const std::function<void(Probe&)> victims[] = {
        [](Probe& probe) { probe.Destroy(); },
        [](Probe& probe) { probe.Object().Destroy(); },
        [this](Probe&) { scene.Unload("Parent"); },
    };
    for (const char* hook : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
        for (const auto& destroy : victims) {
            SCOPED_TRACE(hook);
            Ref<SceneObject> parent = SceneObject::Create("Parent");
            // An inactive parent holds back Awake, so the action can be set before any hook runs.
            parent->SetActive(false);
            Ref<Probe> probe = AddProbe(parent->AddChild("A"));
            probe->in[hook] = [&destroy, &self = *probe] { destroy(self); };
            AddProbe(parent->AddChild("Sibling"));

            parent->SetActive(true);
            Frames();
            // If the hook under test has not fired yet, as with OnDisable and OnDestroy, this sets
            // it off. The reference turns false once its target is destroyed, which skips the call
            // in the other cases.
            if (probe) probe->Object().Destroy();
            scene.Unload("Parent");
            Frames();

            EXPECT_FALSE(probe);
            EXPECT_EQ(std::ranges::count(diary, "A.OnDestroy"), 1);
            // A probe destroyed in Awake may have neither entry, so the two counts are compared
            // with each other and not with 1.
            EXPECT_EQ(std::ranges::count(diary, "A.OnEnable"), std::ranges::count(diary, "A.OnDisable"));
            EXPECT_EQ(scene.ObjectCount(), 0u);
            diary.clear();
        }
    }
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(LifeCycle, AFailingHookStopsNoOther) {
    Ref<SceneObject> gone = SceneObject::Create("Gone");
    // Using a reference to a destroyed object throws. The error goes to the console, and B still
    // gets its Update.
    AddProbe("A").in["Update"] = [&] { gone->SetName("Back"); };
    AddProbe("B");
    gone->Destroy();
    Frames();
    EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("destroyed")));
    EXPECT_EQ(diary.back(), "B.Update");
}

TEST_F(LifeCycle, AnAdditiveSceneWakesInALaterFrameUnlessItIsCalledOff) {
    for (const char* name : {"Hall", "Moon"}) scene.LoadAdditive({name, [&](SceneObject& root) { AddProbe(root); }});
    // Loading only queues the scene, so unloading before the next frame means that Moon never
    // wakes.
    scene.Unload("Moon");
    EXPECT_THAT(diary, IsEmpty());
    Frames();
    EXPECT_THAT(diary, ElementsAre("Hall.Awake", "Hall.OnEnable", "Hall.Start", "Hall.Update"));
    EXPECT_TRUE(scene.IsLoaded("Hall"));
}

}  // namespace
}  // namespace platform
