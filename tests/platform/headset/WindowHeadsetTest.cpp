#include "platform/headset/window/WindowHeadset.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/headset/CameraRig.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Collider.h"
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

TEST_F(Window, FramesComeNoFasterThanSixtyASecond) {
    Open();
    engine->RunFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 31; ++frame) engine->RunFrame();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(499));
}

}  // namespace
}  // namespace platform
