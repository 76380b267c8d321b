#include "platform/headset/window/WindowHeadset.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/headset/CameraRig.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Collider.h"
#include "platform/system/Clipboard.h"
#include "support/Process.h"

namespace platform {
namespace {

/// Each test needs a process of its own, as CTest gives it: shaders are cached for one OpenGL context.
class Window : public testing::Test {
protected:
    void Open(bool stereo = false) {
        engine.emplace(std::make_unique<WindowHeadset>(WindowHeadset::Options{.stereo = stereo}), "null");
        SceneObject::Create("CameraRig").Add<CameraRig>();
    }

    static SceneObject& AddTile(Vector3 position, float size, uint32_t color) {
        SceneObject& tile = SceneObject::Create("Tile");
        tile.SetLocalPosition(position);
        tile.Add<MeshRenderer>(Mesh::Create(shapes::Quad(Vector2(size))), Material::Unlit(Color::Hex(color)));
        tile.Add<BoxCollider>(Vector3(size, size, 0.0001f));
        return tile;
    }

    bool Until(const std::function<bool()>& condition) {
        return test::Eventually([&] {
            engine->RunFrame();
            return condition();
        });
    }

    static const ControllerState& Controller() { return Headset::Current().Controller(Side::Right); }

    test::VirtualDisplay display;
    std::optional<Engine> engine;
};

TEST_F(Window, AQuickClickHitsWhatIsDrawnUnderTheCursor) {
    Open();
    AddTile({1.5f, 0.7f, 2}, 0.01f, 0x4080c0);  // Three pixels wide.
    ASSERT_TRUE(Until([&] { return display.ColorAt(1107, 141) == 0x4080c0; }));

    display.Do("mousemove 1107 141 click 1 mousemove 100 600");
    ASSERT_TRUE(Until([] { return Controller().buttons.Down(ControllerButton::Trigger); }));
    EXPECT_TRUE(Raycast({Controller().pose.position, Controller().pose.Forward()}));
    engine->RunFrame();
    EXPECT_TRUE(Controller().buttons.Up(ControllerButton::Trigger));
}

TEST_F(Window, StereoGivesEachEyeItsHalf) {
    Open(true);
    AddTile({0, 0, 2}, 1, 0xff0000).SetLayer(Layer::LeftEye);
    AddTile({0, 0, 2}, 1, 0x00ff00).SetLayer(Layer::RightEye);
    ASSERT_TRUE(Until([&] { return display.ColorAt(320, 360) == 0xff0000; }));
    EXPECT_EQ(display.ColorAt(960, 360), 0x00ff00u);

    display.Do("mousemove 960 360 click 1");
    ASSERT_TRUE(Until([] { return Controller().buttons.Down(ControllerButton::Trigger); }));
    EXPECT_LT(Angle(Controller().pose.Forward(), axis::Forward), 0.2f);
}

// A half shows all that the whole window would, at half the size, so panels near the sides are whole and unstretched;
// and the cursor hits what either half shows under it.
TEST_F(Window, StereoShowsEachEyeAllOfTheWindowsViewAndAimsWhereItIs) {
    Open(true);
    // The plain window shows it around (1107, 141). It is wide enough to lie under the cursor for either eye, which
    // stands 32 mm to the side of the head that aims.
    AddTile({1.5f, 0.7f, 2}, 0.1f, 0x4080c0);
    ASSERT_TRUE(Until([&] { return display.ColorAt(553, 250) == 0x4080c0; }));
    EXPECT_EQ(display.ColorAt(1193, 250), 0x4080c0u);

    for (const char* place : {"553 250", "1193 250"}) {
        display.Do(fmt::format("mousemove {} click 1 mousemove 320 600", place));
        ASSERT_TRUE(Until([] { return Controller().buttons.Down(ControllerButton::Trigger); })) << place;
        EXPECT_TRUE(Raycast({Controller().pose.position, Controller().pose.Forward()})) << place;
    }
}

// A layer's picture is red in its left half and blue in its right, one texel each, so that a filter that reached over
// the middle would tint every pixel but those at the very middle of an eye's part.
TEST_F(Window, StereoGivesEachEyeItsPartOfALayerWithoutTheOther) {
    Open(true);
    constexpr uint8_t Halves[] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto images = std::make_shared<LayerSwapchain>(std::vector{Texture::Create({2, 1}, Halves)});
    images->Release(0);
    const CompositorLayer layer{.images = images,
                                .underlay = false,
                                .pose = {{0, 0, 2}},
                                .size = {3.2f, 1.8f, 1},
                                .source = {Rect{0, 0, 0.5f, 1}, Rect{0.5f, 0, 0.5f, 1}}};
    Subscriber subscriber;
    Headset::Current().OnInputRead.Subscribe(&subscriber, [&] { Headset::Current().SubmitLayer(layer); });

    const auto shows = [&](int x, uint32_t color) {
        const uint32_t seen = display.ColorAt(x, 360);
        return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
            return std::abs(int(seen >> shift & 255) - int(color >> shift & 255)) < 8;
        });
    };
    ASSERT_TRUE(Until([&] { return shows(320, 0xff0000); }));
    for (const int x : {100, 540}) EXPECT_TRUE(shows(x, 0xff0000)) << x;
    for (const int x : {740, 960, 1180}) EXPECT_TRUE(shows(x, 0x0000ff)) << x;
}

TEST_F(Window, KeysTurnTheHeadUnlessATextFieldHasTheFocus) {
    Open();
    const auto pressKeys = [&](const std::string& keys) {
        display.Do("key " + keys + " click 3");
        EXPECT_TRUE(Until([] { return Controller().buttons.Up(ControllerButton::Back); }));
        return Headset::Current().Input().head.rotation;
    };
    display.Do("search --sync --onlyvisible --class . windowfocus --sync");
    EXPECT_LT(Angle(pressKeys("d d d a w"), Euler(-15, 30, 0)), 0.1f);
    Headset::Current().SetTextFieldFocused(true);
    EXPECT_LT(Angle(pressKeys("d s r"), Euler(-15, 30, 0)), 0.1f);
}

TEST_F(Window, AFocusedTextFieldTakesWhatTheKeyboardTypesAndTheDesktopsClipboard) {
    Open();
    display.Do("search --sync --onlyvisible --class . windowfocus --sync");
    Headset::Current().SetTextFieldFocused(true);
    display.Do("type --delay 30 A~");
    display.Do("key --delay 30 ctrl+a BackSpace Escape");
    std::vector<KeyPress> presses;
    EXPECT_TRUE(Until([&] {
        for (const KeyPress& press : Headset::Current().TakeKeyPresses()) presses.push_back(press);
        return presses.size() >= 5;
    }));
    ASSERT_EQ(presses.size(), 5u);
    EXPECT_EQ(presses[0].character, u'A');
    EXPECT_EQ(presses[1].character, u'~');
    EXPECT_TRUE(presses[2].key == Key::A && presses[2].control);
    EXPECT_EQ(presses[3].key, Key::Backspace);
    EXPECT_EQ(presses[4].key, Key::Escape);
    // Escape went to the field, not to Back.
    EXPECT_FALSE(Controller().buttons.Held(ControllerButton::Back));

    clipboard::Set("copié");
    EXPECT_EQ(clipboard::Get(), "copié");
}

TEST_F(Window, FramesComeNoFasterThanSixtyASecond) {
    Open();
    engine->RunFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 31; ++frame) engine->RunFrame();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(499));
}

}  // namespace
}  // namespace platform
