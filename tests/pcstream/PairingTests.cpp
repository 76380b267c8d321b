#include <gtest/gtest.h>

#include "PcPeer.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/native/PAIHighStream.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using platform::Color;
using platform::Vector3;
using test::App;
using test::AppRig;
using test::IsNear;
using test::PcPeer;
using test::PeerScreen;

std::shared_ptr<QuillcastDeviceInfo> Pc(const PcPeer& peer) {
    auto pc = std::make_shared<QuillcastDeviceInfo>();
    pc->ip = peer.Ip();
    pc->port = std::to_string(peer.Port());
    return pc;
}

void TypePin(App& app, const std::string& pin) {
    for (const char digit : pin) app.Click(fmt::format("QuillcastPinUI/PinKey{}", digit));
}

/// A point of the flat screen, from (-1, -1) at its bottom left to (1, 1).
Vector3 OnPlane(float x, float y) {
    return VideoTextureManager::Singleton()->PlaneMeshTrs().TransformPoint({x * 5, y * 5, 0});
}

bool ShowsTheDesktop() {
    const auto& texture = PAIHighStream::instance().CurrentTexture();
    return PlayerAPIManager::IsPlaying() && texture && PAIHighStream::instance().RenderedFrames() > 2;
}

void ExpectQuarters(App& app) {
    // Once the place has faded in.
    ASSERT_TRUE(app.Until([&app] { return app.ColorAt(OnPlane(0.5f, -0.5f)).g > 0.95f; }));
    EXPECT_THAT(app.ColorAt(OnPlane(-0.5f, 0.5f)), IsNear(Color{1, 0, 0}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(0.5f, 0.5f)), IsNear(Color{0, 1, 0}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(-0.5f, -0.5f)), IsNear(Color{0, 0, 1}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(0.5f, -0.5f)), IsNear(Color{1, 1, 1}, 0.15f));
}

TEST(Pairing, TheRightPinPairsOnceAndTheInstallIsKnownAfterARestart) {
    PeerScreen screen(1366, 768);
    PcPeer peer({.monitors = {&screen}, .pin = "4321", .paint = true});
    AppRig rig;
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        app.Find("QuillcastPinUI/PinKey1");
        TypePin(app, "1111");
        ASSERT_TRUE(app.Until([] { return TipsManager::Singleton()->ShownText() == "Incorrect PIN. Try again."; }));
        EXPECT_EQ(QuillcastEnterPinScript::Singleton()->GetInputID(), "");
        EXPECT_FALSE(PlayerAPIManager::IsPlaying());

        TypePin(app, "4321");
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        EXPECT_FALSE(App::Shows("QuillcastPinUI/PinKey1"));
        EXPECT_TRUE(PlayerAPIManager::Singleton()->CheckLockState(peer.Ip()));
        ASSERT_EQ(PlayerAPIManager::Singleton()->screens.size(), 1u);
        EXPECT_EQ(PlayerAPIManager::Singleton()->screens[0].right, 1366);
        ExpectQuarters(app);
        app.SavePicture(testing::TempDir() + "pcstream-desktop.png");

        InterfaceAnimation::Singleton()->BackToHome(false);
        ASSERT_TRUE(app.Until([] { return !PlayerAPIManager::IsPlaying(); }));
        EXPECT_FALSE(PlayerAPILauncher::High_status);
    });
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        EXPECT_FALSE(App::Shows("QuillcastPinUI/PinKey1"));
    });
    // One PIN was shown, for the first run alone.
    const std::string said = peer.Output();
    EXPECT_EQ(said.find("pin 4321"), said.rfind("pin 4321")) << said;
    EXPECT_NE(said.find("pin 4321"), std::string::npos) << said;
}

}  // namespace
}  // namespace RidizuZO
