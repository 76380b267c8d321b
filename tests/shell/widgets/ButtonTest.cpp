/*
 * Drives buttons, tips, switches and radio groups with simulated pointer input and checks their
 * events, colours, poses and selection. Watch records a button's events in order, and Heard hands
 * the record over and empties it, so each check covers only what happened since the last one. Two
 * small subclasses give a switch and a radio group a value that the tests can read and change
 * directly. Waits on the stage let transitions finish and keep clicks far enough apart to count.
 */
#include "foundation/ActionManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/SliderSwitcher.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"
#include "support/CanvasStage.h"

namespace RidizuZO {
namespace {

using testing::ElementsAre;

class Button : public test::CanvasStage {
protected:
    SpriteButton& Watch(SpriteButton& button) {
        for (const auto& [event, name] : {std::pair{&button.OnButtonEntered, "enter"},
                                          {&button.OnButtonExited, "exit"},
                                          {&button.OnButtonDown, "down"},
                                          {&button.OnButtonUp, "up"},
                                          {&button.OnButtonClicked, "click"}}) {
            // The handler copies the pointer to a string literal, so it stays valid after the loop
            // and its temporary list are gone.
            event->Subscribe(&_listener, [this, what = name] { _heard.emplace_back(what); });
        }
        return button;
    }

    std::vector<std::string> Heard() { return std::exchange(_heard, {}); }

    void ClickAndWait(Vector2 point = {}) {
        Click(point);
        // Long enough for the next click to be accepted: the interval test below takes a click
        // 0.35 after the last accepted one and drops one after 0.2.
        stage.Advance(0.35);
    }

    const Vector2 beside{300, 300};

private:
    std::vector<std::string> _heard;
    Subscriber _listener;
};

TEST_F(Button, ShowsEachStateOnItselfAndItsChildrenAndAsksForSounds) {
    SpriteButton& button = MenuItem(canvas, "Item", "Item", {.size = {200}}, {.selection = Selection::Toggles});
    std::vector<AudioType> sounds;
    ActionManager::OnAudioPlay.Subscribe(&button, [&](AudioType type) { sounds.push_back(type); });
    // The first member pointer picks the deselected or selected set, the second the state within
    // it. Background and caption must both match, and the wait lets the change of colour finish,
    // since the comparison is exact.
    const auto shows = [&](StateColors SpriteButtonColorConfig::* set, Color StateColors::* state) {
        stage.Advance(0.35);
        return button.Object().Require<Image>().GetColor() == theme::RowColors.*set.*state &&
               CaptionOf(button).GetColor() == theme::RowInkColors.*set.*state;
    };
    using Config = SpriteButtonColorConfig;
    EXPECT_TRUE(shows(&Config::deselected, &StateColors::normal));
    Point({});
    EXPECT_TRUE(shows(&Config::deselected, &StateColors::hover));
    Press({});
    EXPECT_TRUE(shows(&Config::deselected, &StateColors::pressed));
    Release({});
    // The release completes a click, which toggles the selection. The pointer is still on the
    // item, so the hover colour of the selected set is expected.
    EXPECT_TRUE(shows(&Config::selected, &StateColors::hover));
    Point(beside);
    EXPECT_TRUE(shows(&Config::selected, &StateColors::normal));
    button.SetDisabled(true);
    EXPECT_TRUE(shows(&Config::selected, &StateColors::disabled));
    // One sound for entering and one for the whole click; leaving and disabling add none.
    EXPECT_THAT(sounds, ElementsAre(AudioType::ButtonHover, AudioType::ButtonClick));
}

TEST_F(Button, CountsItsClickIntervalFromTheLastClickThatItAccepted) {
    SpriteButton& button = Watch(TextButton(canvas, "Button", "Go"));
    // The clicks come at about 0, 0.2 and 0.35. The second is too early and is dropped. The third
    // counts because it is measured from the first; measured from the dropped one, it would be
    // only 0.15 later.
    for (const double wait : {0.2, 0.15, 0.0}) {
        button.OnPointerClick({});
        stage.Advance(wait);
    }
    EXPECT_THAT(Heard(), ElementsAre("click", "click"));
}

TEST_F(Button, KeepsASelectionOnlyAsItsOptionsSay) {
    for (const auto& [selection, expected] :
         {std::pair{Selection::None, "--"}, {Selection::Keeps, "++"}, {Selection::Toggles, "+-"}}) {
        // Each round puts a new button over the earlier ones, which stay on the canvas. The click
        // has to land on the newest for its state to change.
        SpriteButton& button = TextButton(canvas, "Button", "Go", {}, {.selection = selection});
        std::string states;
        for (int click = 0; click < 2; ++click) {
            ClickAndWait();
            states += button.IsSelected() ? '+' : '-';
        }
        EXPECT_EQ(states, expected);
    }
}

TEST_F(Button, DisabledDuringAPressItExitsOnceAndLaterTakesANewPress) {
    SpriteButton& button = Watch(TextButton(canvas, "Button", "Go", {}, {.isAutoExit = true}));
    Press({});
    button.SetDisabled(true);
    // The repeated call must not raise a second exit.
    button.SetDisabled(true);
    Release({});
    ClickAndWait();
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "exit"));

    button.SetDisabled(false);
    ClickAndWait();
    // There is no new enter, since the pointer has not left the button. The exit before the click
    // comes without any pointer movement, as isAutoExit asks.
    EXPECT_THAT(Heard(), ElementsAre("down", "up", "exit", "click"));
}

TEST_F(Button, ReturnsToItsRestPoseAlsoWhenHiddenWhileHovered) {
    SceneObject& object = AddRect(canvas, "Button", {100, 100});
    object.Add<SpriteButton>(theme::FilledColors, SpriteButtonOptions{.zOffset = -10, .scaleValue = 1.5f});
    Point({});
    stage.Advance(0.3);
    EXPECT_EQ(object.LocalScale(), Vector3(1.5f, 1.5f, 1));
    // The object's own z stays 0 while hovered, although zOffset is -10; only its x and y scale
    // grow.
    EXPECT_EQ(object.LocalPosition().z, 0);
    object.SetActive(false);
    // The object is inactive during this wait, so the rest scale must not depend on it being shown
    // again.
    stage.Advance(0.3);
    EXPECT_EQ(object.LocalScale(), Vector3(1));
}

TEST_F(Button, ShowsItsTipAfterAMomentUntilItIsClicked) {
    SceneObject& object = IconButton(canvas, "Button", theme::icons::Home, {}, {.tip = "Home"}).Object();
    object.Add<SpriteButtonWithTipBehaviour>();
    const SceneObject& tip = *object.Find("Tip");
    Point({});
    stage.Advance(0.2);
    // Still invisible after 0.2 and fully opaque 0.5 later, so the check allows for both a delay
    // and a fade.
    EXPECT_EQ(tip.Require<CanvasGroup>().Alpha(), 0);
    stage.Advance(0.5);
    EXPECT_EQ(tip.Require<CanvasGroup>().Alpha(), 1);
    ClickAndWait();
    EXPECT_FALSE(tip.IsActive());
}

// Keeps its value in a public flag, so that a test can change what is stored without the switch
// knowing.
class FlagSwitch final : public SliderSwitcher {
public:
    bool flag = false;

private:
    void GetSwitcherValue() override { _switcherValue = flag; }
    void SetSwitcherValue() override {
        // Must come first, because IsOn() is read right after it and has to give the new state.
        SliderSwitcher::SetSwitcherValue();
        flag = IsOn();
    }
};

TEST_F(Button, ASwitchSlidesOnAClickAndRereadsItsValueWhenShown) {
    SceneObject& row = SettingRow(canvas, "Row", {}, "Sounds", {.size = {400}});
    auto& switcher = Switch(row, "Switch").Object().Add<FlagSwitch>();
    const Slider& slider = *row.GetInChildren<Slider>();
    // The row is 400 wide, so its right edge is at 200 and this point falls on the switch near
    // that end.
    Click({160, 0});
    stage.Advance(0.1);
    EXPECT_TRUE(switcher.flag);
    // The flag changes at once while the slider is still on its way between 0 and 1.
    EXPECT_THAT(slider.Value(), testing::AllOf(testing::Gt(0), testing::Lt(1)));

    row.SetActive(false);
    // Changed while the row is hidden. The slider can only get back to 0 if showing the row makes
    // the switch call GetSwitcherValue again.
    switcher.flag = false;
    row.SetActive(true);
    stage.Advance(0.4);
    EXPECT_EQ(slider.Value(), 0);

    switcher.SetEnable(false);
    ClickAndWait({160, 0});
    EXPECT_FALSE(switcher.flag);
}

// All buttons of the group share one history, whose last entry is the current type. It must hold
// at least one entry, as back() on an empty vector is undefined, and it must outlive the buttons,
// which keep a reference. Each call of SetCurrentType appends, so the history also shows how often
// a choice was applied.
class SeatButton final : public GroupSpriteButtonBehaviour<SeatType> {
public:
    SeatButton(SeatType value, std::vector<SeatType>& history) : GroupSpriteButtonBehaviour(value), _history(history) {}

private:
    SeatType GetCurrentType() override { return _history.back(); }
    void SetCurrentType() override { _history.push_back(_currentButtonType); }

    std::vector<SeatType>& _history;
};

TEST_F(Button, ExactlyOneOfARadioGroupIsSelected) {
    std::vector history{SeatType::Back};
    SceneObject& bar = TabBar(canvas, "Seats");
    for (const SeatType seat : EnumValues<SeatType>()) {
        Tab(bar, "Seat", "Seat", {.size = {100}}).Object().Add<SeatButton>(seat, history);
    }
    const auto selection = [&] {
        std::string marks;
        for (const SceneObject* tab : bar.Children()) marks += tab->Require<SpriteButton>().IsSelected() ? '+' : '-';
        return marks;
    };
    // The buttons take up the initial choice during this step; Back is the last tab, hence "--+".
    stage.Step();
    EXPECT_EQ(selection(), "--+");
    // The origin lies on the middle of three tabs of equal width. The second click finds it
    // already selected and must not add another entry to the history.
    ClickAndWait();
    ClickAndWait();
    EXPECT_EQ(selection(), "-+-");
    EXPECT_THAT(history, ElementsAre(SeatType::Back, SeatType::Middle));

    bar.SetActive(false);
    history.push_back(SeatType::Front);
    bar.SetActive(true);
    // Read without a step in between, so the selection has to be refreshed as the bar is
    // activated.
    EXPECT_EQ(selection(), "+--");
}

}  // namespace
}  // namespace RidizuZO
