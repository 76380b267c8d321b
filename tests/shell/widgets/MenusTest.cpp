// These run in the real app, since menus close by its input module.

#include "foundation/ActionManager.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/pointer/Raycaster.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/AudioManager.h"
#include "shell/widgets/BasePopdownMenuManager.h"
#include "shell/widgets/OnTriggerUpEventObj.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using test::App;

// Declared out of numeric order on purpose: the list is expected by value, so Auto (0) comes
// before One (1) and Three (3).
NAMED_ENUM(Lanes, One = 1, Three = 3, Auto = 0);

// Stores the choice in a public field, which GetCurrentType gives back to the base class, so a
// test can see what was applied.
class LanesMenu final : public BasePopdownMenuManager<Lanes> {
public:
    void ChangeType(Lanes changedType) override {
        BasePopdownMenuManager::ChangeType(changedType);
        lanes = changedType;
    }

    Lanes lanes = Lanes::One;

private:
    Lanes GetCurrentType() override { return lanes; }
    Caption ConvertEnumToString(Lanes value) override { return EnumName(value); }
};

/// Behind the user, away from the app's own interface.
SceneObject& CanvasBehind(App& app) {
    // Comes first, so that the canvas is added to a scene that has finished starting.
    app.WaitUntilStarted();
    SceneObject& canvas = SceneObject::Create("Behind");
    // Five behind the origin and turned by half a circle.
    canvas.SetWorldPose({{0, 0, -5}, Euler(0, 180, 0)});
    canvas.SetLocalScale(theme::CanvasScale);
    canvas.Add<Canvas>();
    canvas.Add<CanvasRaycaster>();
    return canvas;
}

/// Straight from where the ray was, so that the last thing that it was on is still the menu.
void ClickOnNothing(App& app) {
    app.PointAt(Vector3(0, 5, -1));
    app.Click();
}

TEST(Menus, APopdownListsByValueAppliesAChoiceAndClosesInEveryWay) {
    test::AppRig().Run([](App& app) {
        auto& menu = Popdown(CanvasBehind(app), "Lanes").Object().Add<LanesMenu>();
        SceneObject& list = *menu.Object().Parent()->Find("ItemMenu");
        // Writes the entries in list order and marks disabled ones with a star. The current choice
        // is the disabled one, so One gives "Auto One* Three " at first.
        const auto items = [&] {
            std::string text;
            for (SceneObject* item : list.Children())
                text += item->Name() + (item->Require<SpriteButton>().IsDisabled() ? "* " : " ");
            return text;
        };
        app.Click("Lanes");
        EXPECT_EQ(items(), "Auto One* Three ");
        app.Click(*list.Find("Three"));
        EXPECT_EQ(menu.lanes, Lanes::Three);
        EXPECT_EQ(menu.Object().GetInChildren<Text>()->GetText(), "Three");
        // The list is already closed here, but its entries still exist and the mark has moved to
        // Three.
        EXPECT_EQ(items(), "Auto One Three* ");
        EXPECT_FALSE(list.IsActive());

        const std::function<void()> ways[] = {[&] { ClickOnNothing(app); }, [&] { app.PressBack(); },
                                              [&] { app.Click("Lanes"); },
                                              [] { ActionManager::NeedCloseAllPopdownMenu.Raise(); }};
        for (const auto& close : ways) {
            app.Click("Lanes");
            // Rests the pointer on another entry without clicking, so that the final check proves
            // that closing does not apply what was hovered.
            app.PointAt(*list.Find("Auto"));
            close();
            // Gives the list time to close and keeps the next round's click apart from this one.
            app.Advance(0.4);
            // The loop variable is a reference into the array, so the subtraction gives the index
            // of the way that failed.
            EXPECT_FALSE(list.IsActive()) << "way " << &close - ways;
        }
        EXPECT_EQ(menu.lanes, Lanes::Three);
    });
}

TEST(Menus, AReleaseOutsideClosesTheNewestMenuAlone) {
    test::AppRig().Run([](App& app) {
        SceneObject& canvas = CanvasBehind(app);
        SceneObject& menu = Panel(canvas, "Menu", {.size = {200, 200}}).Add<NormalMenuOnTriggerUpEvent>().Object();
        SceneObject& opener = TextButton(menu, "Opener", "More").Object();
        SceneObject& popOver = Panel(canvas, "PopOver", {.size = {200, 200}, .offset = {300, 0}});
        // The pop-over is tied to the button that opens it, and clicking that button must leave
        // the menu around it open too.
        popOver.Add<PopOverOnTriggerUpEventObj>(opener);

        app.Click(opener);
        EXPECT_TRUE(menu.IsActive() && popOver.IsActive());
        // The first click outside takes only the pop-over; the menu needs a second one.
        ClickOnNothing(app);
        EXPECT_TRUE(menu.IsActive() && !popOver.IsActive());
        ClickOnNothing(app);
        EXPECT_FALSE(menu.IsActive());
    });
}

TEST(Haptics, AButtonSoundGivesOnePulseOfOneFrameAndAKeyNone) {
    test::AppRig().Run([](App& app) {
        app.WaitUntilStarted();
        // Reads the vibration right after the sound is raised, then steps once and expects zero,
        // which is what limits a pulse to one frame.
        const auto pulses = [&](AudioType type) {
            ActionManager::OnAudioPlay.Raise(type);
            const bool isFelt = app.Headset().Vibration(Side::Right) > 0;
            app.Step();
            EXPECT_EQ(app.Headset().Vibration(Side::Right), 0);
            return isFelt;
        };
        app.Advance(0.2);
        EXPECT_FALSE(pulses(AudioType::KeyboardPress));
        EXPECT_TRUE(pulses(AudioType::ButtonClick));
        // Only one frame has passed since the click's pulse, so this one is held back; after a
        // further 0.1 the same sound is felt. The pause before the last check rules out that
        // cause, which leaves the disabled audio as the reason for silence.
        EXPECT_FALSE(pulses(AudioType::ButtonHover));
        app.Advance(0.1);
        EXPECT_TRUE(pulses(AudioType::ButtonHover));
        app.Advance(0.1);
        AudioManager::Singleton()->EnableAudio = false;
        EXPECT_FALSE(pulses(AudioType::ButtonClick));
    });
}

}  // namespace
}  // namespace RidizuZO
