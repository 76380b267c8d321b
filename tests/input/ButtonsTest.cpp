/*
 * Feeds simulated presses, stick pushes and tracking losses into the running program through
 * AppRig and checks what comes out. The first test collects the raised events in Heard and empties
 * it with Take after each case, so that no event counts for the next. The second follows the laser
 * from one controller to the other by its root and by where its line starts.
 */
#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/module/ZorvixInputMoudule.h"
#include "platform/render/LineRenderer.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAreArray;
using Owner = ZorvixInputMoudule::ControllerType;

const Vector3 Ceiling{0, 5, 1};

/// The input events as they come, each run of one event counted once.
class Heard {
public:
    Heard() {
        using namespace ActionManager;
        OnClick.Subscribe(&_owner, [this] { _events.emplace_back("click"); });
        OnDoubleClick.Subscribe(&_owner, [this] { _events.emplace_back("double"); });
        OnBackButtonDown.Subscribe(&_owner, [this] { return !_events.emplace_back("back").empty(); });
        OnBackButtonLongClick.Subscribe(&_owner, [this] { _events.emplace_back("long"); });
        OnScrollEnd.Subscribe(&_owner, [this] { _events.emplace_back("end"); });
        OnScroll.Subscribe(&_owner, [this](ScrollDirection direction) {
            // A direction that repeats is noted once, but after an "end" the same direction would
            // be noted anew.
            if (_events.empty() || _events.back() != EnumName(direction)) _events.push_back(EnumName(direction));
        });
    }

    std::vector<std::string> Take() { return std::exchange(_events, {}); }

private:
    Subscriber _owner;
    std::vector<std::string> _events;
};

TEST(Buttons, TheLengthsOfPressesAndPausesTellWhatTheyMean) {
    struct Case {
        ControllerButton button;
        int presses;
        double seconds;  // Of each press, and of each pause.
        std::vector<std::string> expected;
    };
    using enum ControllerButton;
    // Three quick presses make a double click and then a fresh single one. Back is told apart by
    // its length: 0.5 s is short and 0.8 s long, and as a long press gives no "back", the short
    // one can't be reported before the release.
    const Case cases[] = {
        {Trigger, 1, 0.2, {"click"}},
        {Confirm, 1, 0.2, {"click"}},
        {Trigger, 1, 0.4, {}},
        {Trigger, 2, 0.2, {"double"}},
        {Trigger, 3, 0.1, {"double", "click"}},
        {Back, 1, 0.5, {"back"}},
        {Back, 1, 0.8, {"long"}},
        {Back, 1, 2.0, {"long"}},
    };
    AppRig().Run([&](App& app) {
        Heard heard;
        app.PointAt(Ceiling);
        for (const Case& each : cases) {
            for (int press = 0; press < each.presses; ++press) {
                app.Hold(each.button);
                app.Advance(each.seconds);
                app.Release(each.button);
                app.Advance(each.seconds);
            }
            // With the pause after the last release this makes at least 0.5 s of quiet, so that a
            // lone press is settled as a click and doesn't pair with the next case's.
            app.Advance(0.4);
            EXPECT_THAT(heard.Take(), ElementsAreArray(each.expected)) << each.presses << " of " << each.seconds;
        }

        app.Click("TimeDisplayButton");
        EXPECT_THAT(heard.Take(), testing::IsEmpty()) << "A click on the interface is not one beside it";

        app.PushStick({0.2f, -0.9f}, 0.2);
        // Equal parts of x and y favour neither axis, so the direction is None, yet an end still
        // follows.
        app.PushStick({0.7f, 0.7f}, 0.2);
        EXPECT_THAT(heard.Take(), testing::ElementsAre("Down", "end", "None", "end"));
    });
}

TEST(Buttons, TheLaserGoesToTheControllerThatIsPressedAndLeavesOneThatIsLost) {
    AppRig().Run([](App& app) {
        const auto laserStart = [&] { return app.Find("Laser").Require<LineRenderer>().points.at(0).x; };
        auto& [left, right] = app.Input().controllers;
        right.isCursor = false;
        right.pose.position = {0.2f, -0.3f, 0.3f};
        // Copied once the right one is set up, so that the two differ in x alone and the sign of
        // laserStart tells them apart.
        left = right;
        left.pose.position.x = -0.2f;
        app.Advance(0.5);
        EXPECT_EQ(input::Module().LaserRoot(), Owner::RTouch);
        EXPECT_NEAR(laserStart(), 0.2f, 0.01f);

        ActionManager::OnBeginDrag.Raise();
        left.buttons.Set(ControllerButton::Grip, true);
        app.Step();
        EXPECT_EQ(input::Module().LaserRoot(), Owner::LTouch);
        EXPECT_NEAR(laserStart(), -0.2f, 0.01f);
        EXPECT_FALSE(input::IsCustomDragging());

        // The left grip is still held here, yet a controller without orientation can't keep the
        // laser.
        left.orientationTracked = false;
        app.Step();
        EXPECT_EQ(input::Module().LaserRoot(), Owner::RTouch);

        right.connected = false;
        app.Step();
        EXPECT_EQ(input::Module().LaserRoot(), Owner::None);
        EXPECT_FALSE(App::Shows("Laser"));
    });
}

}  // namespace
}  // namespace RidizuZO
