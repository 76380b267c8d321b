/*
 * Runs the app against a peer that plays the PC on a screen of its own, and checks pairing, the
 * stream panel, pointer and keyboard control, sound and the PIN panel. A test reaches the stream
 * through the home menu or through CheckAuth with a record from Pc. Those that are not about the
 * PIN skip it by storing a UUID before the app starts and giving the same one to the peer as
 * paired. ShowsTheDesktop is the gate that a test waits at before it judges the picture.
 */
#include <gtest/gtest.h>

#include "PcPeer.h"
#include "controls/transport/PlayLoadingImage.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/native/PAIHighStream.h"
#include "pcstream/panel/PlayerAPIInterfacePanelScript.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Utf8.h"
#include "platform/headset/Headset.h"
#include "platform/headset/scripted/ScriptedHeadset.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Image.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "shell/widgets/ZorvixSlider.h"
#include "support/AppRig.h"
#include "support/Sound.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"
#include "textentry/keyboard/VRKeyboardButton.h"
#include "textentry/keyboard/WindowsKeyName.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"

namespace RidizuZO {
namespace {

using platform::Color;
using platform::Vector3;
using test::App;
using test::AppRig;
using test::IsNear;
using test::PcPeer;
using test::PeerScreen;

// Address and port are all that CheckAuth needs here. The port goes along because these peers need
// not listen on a fixed one.
std::shared_ptr<QuillcastDeviceInfo> Pc(const PcPeer& peer) {
    auto pc = std::make_shared<QuillcastDeviceInfo>();
    pc->ip = peer.Ip();
    pc->port = std::to_string(peer.Port());
    return pc;
}

/// As the VR keyboard hands its keys to the panel that listens.
void TypePin(App& app, const std::string& pin) {
    for (const char digit : pin) {
        // Each character is widened to one UTF-16 unit, which holds for the ASCII digits and dots
        // typed here; the tests enter addresses through this too. The step after each key gives
        // the app a frame to take it in.
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, digit));
        app.Step();
    }
}

/// A point of the flat screen, from (-1, -1) at its bottom left to (1, 1).
Vector3 OnPlane(float x, float y) {
    // The plane's mesh reaches from -5 to 5 on both axes, so 0.5 becomes 2.5 before the transform.
    // Values beyond 1 give points beside the screen, such as the -3 used to let a button go off
    // it.
    return VideoTextureManager::Singleton()->PlaneMeshTrs().TransformPoint({x * 5, y * 5, 0});
}

bool ShowsTheDesktop() {
    // Playing with a texture is not enough: a third rendered frame is asked for too, so that
    // pictures have really come through.
    const auto& texture = PAIHighStream::instance().CurrentTexture();
    return PlayerAPIManager::IsPlaying() && texture && PAIHighStream::instance().RenderedFrames() > 2;
}

// Needs a peer started with paint, whose desktop is red and green above blue and white. The wait
// watches the white quarter, whose green channel must pass 0.95, and then the centre of each
// quarter is sampled. A failed wait returns from this helper alone, and the caller goes on.
void ExpectQuarters(App& app) {
    // Once the place has faded in.
    ASSERT_TRUE(app.Until([&app] { return app.ColorAt(OnPlane(0.5f, -0.5f)).g > 0.95f; }));
    EXPECT_THAT(app.ColorAt(OnPlane(-0.5f, 0.5f)), IsNear(Color{1, 0, 0}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(0.5f, 0.5f)), IsNear(Color{0, 1, 0}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(-0.5f, -0.5f)), IsNear(Color{0, 0, 1}, 0.15f));
    EXPECT_THAT(app.ColorAt(OnPlane(0.5f, -0.5f)), IsNear(Color{1, 1, 1}, 0.15f));
}

/// The whole road, as a user takes it: the PC added by its address in the Quillcast channel, its desktop button, the
/// PIN that the PC shows, and the PC's desktop on the screen.
TEST(Pairing, APcAddedFromTheHomeMenuShowsItsDesktopOnceItsPinIsTyped) {
    PeerScreen screen(1280, 720);
    // The menu takes the address alone and no port is typed, so this peer gets ownAddress; tests
    // that connect through a record from Pc hand over the port instead.
    PcPeer peer({.monitors = {&screen}, .pin = "2468", .ownAddress = true, .paint = true});
    AppRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypePin(app, peer.Ip());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); })) << peer.Output();
        app.Click("QuillcastDesktopButton");
        // The result is not used: the lookup makes sure that the PIN frames are there before the
        // digits are typed.
        app.Find("QuillcastPinUI/Card/Body/Frames");
        TypePin(app, "2468");
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        ExpectQuarters(app);
    });
    // The picture shows the app's side of it; this line in the peer's output shows that the PC
    // counted the pairing as well.
    EXPECT_NE(peer.Output().find("paired "), std::string::npos) << peer.Output();
}

/// In a window the PIN is typed on the desktop's keyboard, as every field there is: its digits and Backspace go the
/// way of the VR keys, a letter types nothing, and while the panel holds the keys none of them turns the view.
TEST(Pairing, ThePinTypedOnTheDesktopKeyboardPairs) {
    PeerScreen screen(1280, 720);
    PcPeer peer({.monitors = {&screen}, .pin = "2468", .ownAddress = true, .paint = true});
    AppRig rig;
    rig.Run([&](App& app) {
        platform::ScriptedHeadset& headset = app.Headset();
        const auto typeOnDesktop = [&](std::u16string_view keys) {
            for (const char16_t key : keys) {
                // Backspace has no character to send, so it goes as a key, and everything else
                // goes as a character.
                headset.PushKeyPress(key == u'\b' ? platform::KeyPress{.key = platform::Key::Backspace}
                                                  : platform::KeyPress{.character = key});
            }
        };
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        // Keys pushed before a field has the focus would have nowhere to go, so the typing waits
        // for it.
        ASSERT_TRUE(app.Until([] { return ZorVixInputField::Focused() != nullptr; }));
        typeOnDesktop(platform::utf8::ToUtf16(peer.Ip()));
        app.Step(2);
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); })) << peer.Output();
        app.Click("QuillcastDesktopButton");
        app.Find("QuillcastPinUI/Card/Body/Frames");
        QuillcastEnterPinScript& pin = *QuillcastEnterPinScript::Singleton();
        ASSERT_TRUE(app.Until([&] { return headset.IsTextFieldFocused(); })) << "the panel holds the keys";

        // x and w are skipped, which leaves 249 with the last filled frame at index 2, counted
        // from zero. Backspace takes the 9 away, and 68 then completes 2468.
        typeOnDesktop(u"2x4w9");
        ASSERT_TRUE(app.Until([&] { return pin.GetInputID() == "249"; })) << pin.GetInputID();
        EXPECT_EQ(pin.CurrentInputIndex(), 2);
        typeOnDesktop(u"\b");
        ASSERT_TRUE(app.Until([&] { return pin.GetInputID() == "24"; })) << pin.GetInputID();
        app.SavePicture(testing::TempDir() + "pcstream-pin-desktop.png");
        typeOnDesktop(u"68");
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        EXPECT_FALSE(App::Shows("QuillcastPinUI/Card/Body/Frames"));
        EXPECT_FALSE(headset.IsTextFieldFocused()) << "the closed panel lets the keys go";
    });
    EXPECT_NE(peer.Output().find("paired "), std::string::npos) << peer.Output();
}

/// The page of a PC shows what it will do with this headset, once the PC has said: its picture for one that knows the
/// headset, with a lock for one that asks for a PIN first, and a laptop for a program that cannot stream its screen.
TEST(Pairing, ThePageOfAPcShowsWhetherItKnowsTheHeadset) {
    const std::string uuid = "3f0c2a9e-5d1b-4c7a-9e8f-1a2b3c4d5e6f";
    PeerScreen screen(640, 360);
    // Only this peer is given the UUID that the app will send. The next one differs in nothing
    // else, so the lock on its badge can come only from that.
    const PcPeer paired({.monitors = {&screen}, .ownAddress = true, .paired = {uuid}});
    const PcPeer unpaired({.monitors = {&screen}, .ownAddress = true});
    const PcPeer mac({.monitors = {&screen}, .ownAddress = true, .fail = "nostreaming"});
    AppRig rig;
    // Has to be stored before the app starts, so that the app uses this identity from the
    // beginning instead of one that the peer has not been told about.
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    rig.Run([&](App& app) {
        app.Click("ChannelQuillcast");
        std::string typed;
        for (const auto& [peer, icon, locked, shot] :
             {std::tuple{&paired, "computer", false, "paired"}, std::tuple{&unpaired, "computer", true, "unpaired"},
              std::tuple{&mac, "laptop_mac", false, "mac"}}) {
            app.Click("AddQuillcastServer");
            // The address field still holds the address of the round before, so it gets one
            // Backspace for each character of it. In the first round typed is empty and nothing is
            // erased.
            for (std::size_t i = 0; i < typed.size(); ++i)
                ZorVixKeyboardManager::Singleton()->OnBackspaceKeyClick.Raise();
            typed = peer->Ip();
            TypePin(app, typed);
            app.Click("QuillcastLoginSure");
            // The picture is settled only once the PC has answered; while the loading badge shows,
            // the icon and the lock say nothing yet.
            ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect") && !App::Shows("Badge/DesktopLoading"); }))
                << shot;
            const platform::Image& picture =
                app.Find("QuillcastSelect").FindBelow("Badge")->Find("Icon")->Require<platform::Image>();
            EXPECT_EQ(picture.GetSprite(), platform::Sprite(platform::IconName{icon})) << shot;
            EXPECT_EQ(App::Shows("Badge/Lock"), locked) << shot;
            app.SavePicture(testing::TempDir() + "pcstream-select-" + shot + ".png");
            // The next round clicks the button for adding a PC, which belongs to the list, so the
            // page has to be left first.
            app.PressBack();
            ASSERT_TRUE(app.Until([] { return App::Shows("AddQuillcastServer"); })) << shot;
        }
    });
}

TEST(Pairing, TheRightPinPairsOnceAndTheInstallIsKnownAfterARestart) {
    PeerScreen screen(1366, 768);
    PcPeer peer({.monitors = {&screen}, .pin = "4321", .paint = true});
    AppRig rig;
    rig.Run([&](App& app) {
        // No UUID is planted and the peer has no paired list, so this first contact must go
        // through the PIN.
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        app.Find("QuillcastPinUI/Card/Body/Frames");
        EXPECT_TRUE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        // A wrong PIN leaves the panel open with its frames emptied, so the right one is typed
        // below without erasing anything.
        TypePin(app, "1111");
        ASSERT_TRUE(app.Until([] { return TipsManager::Singleton()->ShownText() == "Incorrect PIN. Try again."; }));
        EXPECT_EQ(QuillcastEnterPinScript::Singleton()->GetInputID(), "");
        EXPECT_FALSE(PlayerAPIManager::IsPlaying());

        TypePin(app, "4321");
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        EXPECT_FALSE(App::Shows("QuillcastPinUI/Card/Body/Frames"));
        EXPECT_TRUE(PlayerAPIManager::Singleton()->CheckLockState(peer.Ip()));
        ASSERT_EQ(PlayerAPIManager::Singleton()->screens.size(), 1u);
        // The single monitor is 1366 pixels wide, and the right edge reported for it is that
        // width.
        EXPECT_EQ(PlayerAPIManager::Singleton()->screens[0].right, 1366);
        ExpectQuarters(app);
        app.SavePicture(testing::TempDir() + "pcstream-desktop.png");

        platform::Headset::Current().OnUnmounted.Raise();  // Taken off: home, and the stream ends.
        ASSERT_TRUE(app.Until([] { return !PlayerAPIManager::IsPlaying(); }));
        EXPECT_FALSE(PlayerAPILauncher::High_status);
        EXPECT_TRUE(InterfaceAnimation::Singleton()->IsInHomeInterface());
    });
    // The same rig starts the app again with what the first run stored, and the peer has kept
    // running, so both sides still know each other and no PIN is asked for.
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        EXPECT_FALSE(App::Shows("QuillcastPinUI/Card/Body/Frames"));
    });
    // One PIN was shown, for the first run alone.
    const std::string said = peer.Output();
    // Equal first and last positions mean at most one occurrence. They are equal as well when the
    // text is absent, since both are then npos, so the next line rules that out.
    EXPECT_EQ(said.find("pin 4321"), said.rfind("pin 4321")) << said;
    EXPECT_NE(said.find("pin 4321"), std::string::npos) << said;
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST(StreamPanel, DelaysLightFewerBars) {
    // The pairs sit on both sides of each limit: 24 still lights four bars and 25 three, 49 three
    // and 50 two, 74 two and 75 one. However long the delay, one bar stays lit.
    for (const auto [delay, bars] : {std::pair{0, 4}, {24, 4}, {25, 3}, {49, 3}, {50, 2}, {74, 2}, {75, 1}, {999, 1}}) {
        EXPECT_EQ(PlayerAPIInterfacePanelScript::LitBars(delay), bars) << delay;
    }
}

/// With the settings page open: the scene chooser and the page take turns, the panel's surface closes both, and the
/// volume's marks, slider and speaker agree with the stored volume.
void ExpectChildPanelsAndVolume(App& app) {
    // The panel's name in front keeps the search from matching an object of the same name
    // elsewhere in the scene.
    auto shows = [](const char* name) { return App::Shows(std::string("InterfacePlayerAPI/") + name); };
    app.Click("InterfacePlayerAPI/Buttons/SwitchScene");
    EXPECT_TRUE(shows("SceneSelectPanel"));
    EXPECT_FALSE(shows("SettingPanel"));
    app.SavePicture(testing::TempDir() + "pcstream-scenes.png");
    app.Click(app.Find("InterfacePlayerAPI/SceneSelectPanel"), {0.01f, 0.5f});  // Its own surface keeps it open.
    EXPECT_TRUE(shows("SceneSelectPanel"));
    app.Click("InterfacePlayerAPI/Buttons/StreamSettings");
    EXPECT_TRUE(shows("SettingPanel"));
    EXPECT_FALSE(shows("SceneSelectPanel"));
    app.Click(app.Find("InterfacePlayerAPI"), {0.5f, 0.1f});
    EXPECT_FALSE(shows("SettingPanel"));
    EXPECT_FALSE(shows("SceneSelectPanel"));

    app.Click("InterfacePlayerAPI/Buttons/StreamSettings");
    SceneObject& page = app.Find("InterfacePlayerAPI/SettingPanel");
    auto& slider = *page.FindBelow("VolumeSlider")->Get<ZorvixSlider>();
    auto mark = [&page](int step) { return page.FindBelow(fmt::format("VolumeMark{}", step)); };
    auto lit = [&] {
        std::vector<bool> marks;
        for (int step = 1; step <= 8; ++step) marks.push_back(mark(step)->Get<SpriteButton>()->IsSelected());
        return marks;
    };
    // Each step is worth 12, so step 4 gives 48, but the last gives 100 and not 96. Step 4 comes
    // last because the check of the lit marks below relies on it.
    for (const auto [step, volume] : {std::pair{8, 100}, {1, 12}, {4, 48}}) {
        app.Advance(0.3);  // A change within 0.2 s of the last is put back.
        app.Click(*mark(step));
        EXPECT_EQ(slider.Value(), volume) << step;
        EXPECT_EQ(PlayerPrefsSetting::GetStreamingVolumeSetting(), volume) << step;
    }
    EXPECT_EQ(lit(), (std::vector{true, true, true, true, false, false, false, false}));
    app.Advance(0.3);
    // The pause above lets the 0 through. The 60 follows with no time between and is put back, so
    // the slider still reads 0.
    slider.SetValue(0);
    slider.SetValue(60);  // Too soon after the last.
    EXPECT_EQ(slider.Value(), 0);
    // At zero volume the speaker has no earlier level to bring back and goes to 1, the lowest
    // audible value.
    app.Click(*page.FindBelow("Speaker"));
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_EQ(PlayerPrefsSetting::GetStreamingVolumeSetting(), 1);
    // Muting shows in the stored setting, which becomes 0, while the slider keeps its 1. That kept
    // value is what a later click can restore, and the marks are disabled meanwhile.
    app.Click(*page.FindBelow("Speaker"));
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_EQ(PlayerPrefsSetting::GetStreamingVolumeSetting(), 0);
    EXPECT_TRUE(mark(1)->Get<SpriteButton>()->IsDisabled());
    // Lifts the mute and, once the guard time is over, leaves the volume at 100 for the rest of
    // the calling test.
    app.Click(*page.FindBelow("Speaker"));
    app.Advance(0.3);
    slider.SetValue(100);
}

TEST(StreamPanel, MonitorsCycleAndALostPcCanBeRetried) {
    PeerScreen one(1280, 720), two(1024, 768), three(800, 600);
    const std::string uuid = "5d6c1f0a-0b7e-4f4a-8a51-9e0c2a7d1b33";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    // Held by pointer so that the test can end this PC in the middle of a stream and start another
    // in its place.
    auto peer = std::make_unique<PcPeer>(PcPeer::Options{.monitors = {&one, &two, &three}, .paired = {uuid}});
    // Kept for the second peer: trying again goes to the same address and port, so a PC on another
    // port would not be found.
    const int port = peer->Port();
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(*peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer->Output();
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        auto flowing = [&app](const char* where) {
            // Counts from the current number of frames, since those rendered before this moment
            // would prove nothing about the stream now.
            const int start = PAIHighStream::instance().RenderedFrames();
            EXPECT_TRUE(app.Until([start] { return PAIHighStream::instance().RenderedFrames() > start + 10; },
                                  std::chrono::seconds(10)))
                << "no pictures after " << where;
        };
        flowing("showing the panel");
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i) {
            app.Click("InterfacePlayerAPI/Buttons/SwitchScreen");
            shown.push_back(PlayerAPILauncher::Singleton()->HighSettings().selectId);
        }
        // The stream starts on monitor 1, so three clicks go to 2, to 3 and round to 1 again.
        EXPECT_EQ(shown, (std::vector{2, 3, 1}));
        flowing("switching");
        app.Click("InterfacePlayerAPI/Buttons/StreamSettings");
        app.Find("InterfacePlayerAPI/SettingPanel/Resolution");
        app.SavePicture(testing::TempDir() + "pcstream-panel.png");
        ExpectChildPanelsAndVolume(app);

        // From monitor 1, two clicks lead to 3, the one about to be unplugged; losing it has to
        // bring the stream back to monitor 1.
        app.Click("InterfacePlayerAPI/Buttons/SwitchScreen");
        app.Click("InterfacePlayerAPI/Buttons/SwitchScreen");
        ASSERT_EQ(PlayerAPILauncher::Singleton()->HighSettings().selectId, 3);
        peer->Command("unplug 3");
        ASSERT_TRUE(app.Until([] { return PlayerAPILauncher::Singleton()->HighSettings().selectId == 1; }));
        // The new selection alone could hide a frozen picture, so further frames must arrive after
        // the fallback.
        const int frames = PAIHighStream::instance().RenderedFrames();
        ASSERT_TRUE(app.Until([frames] { return PAIHighStream::instance().RenderedFrames() > frames + 5; },
                              std::chrono::seconds(10)))
            << peer->Output() << PAIHighStream::instance().RenderedFrames();

        peer.reset();  // The PC goes away mid-stream.
        app.Find("ConnectErrorUIPanel/Box/ButtonBox/SureButton");
        // The loading picture must have given way to the error box and not go on turning behind
        // it.
        EXPECT_FALSE(PlayLoadingImage::Singleton()->IsShowingLoadingImage());
        // Comes back with two monitors in place of three, on the old port and with the same UUID,
        // so that trying again needs neither a new address nor a PIN.
        peer = std::make_unique<PcPeer>(PcPeer::Options{.monitors = {&one, &two}, .port = port, .paired = {uuid}});
        app.Click("ConnectErrorUIPanel/Box/ButtonBox/SureButton");
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer->Output();
        ASSERT_TRUE(app.Until([] { return !PlayLoadingImage::Singleton()->IsShowingLoadingImage(); }));
        EXPECT_FALSE(PlayerAPILauncher::Error_status);

        // Home, and back to the same PC: a second stream starts afresh and shows its picture.
        InterfaceAnimation::Singleton()->BackToHome(false);
        // The old stream has to be over before the next CheckAuth, or ShowsTheDesktop could pass
        // on what is left of it.
        ASSERT_TRUE(app.Until([] { return !PlayerAPIManager::IsPlaying(); }));
        PlayerAPIManager::Singleton()->CheckAuth(Pc(*peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer->Output();
        EXPECT_TRUE(app.Until([] { return !PlayLoadingImage::Singleton()->IsShowingLoadingImage(); }));
    });
}

/// A tip floats below its button, outside the panel's layout: while the pointer rests on any of the panel's buttons,
/// and after a click on Home until the panel goes, the panel keeps its height and its top, and the picture's bottom
/// rows stay in sight above it.
TEST(StreamPanel, ItsTipsNeitherGrowItNorCoverThePicture) {
    PeerScreen screen(1280, 720);
    const std::string uuid = "9a1d3c5e-7b2f-4e6a-8c0d-1f3b5d7e9a2c";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    const PcPeer peer({.monitors = {&screen}, .paint = true, .paired = {uuid}});
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        ExpectQuarters(app);
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        SceneObject& bar = app.Find("InterfacePlayerAPI");
        app.Find("InterfacePlayerAPI/Buttons/BackToHome");
        app.Step(3);
        // Height, top and scale are taken before the pointer rests on a button, as the measure for
        // every later check.
        const float height = RectOf(bar).Height();
        const Vector3 top = App::PointOf(bar, {0.5f, 1});
        // The length of one layout unit in the scene: a panel 800 units wide that spans 1.6 gives
        // 0.002, and its top may then move by less than 0.001.
        const float unit = glm::distance(App::PointOf(bar, {0, 1}), App::PointOf(bar, {1, 1})) / RectOf(bar).Width();
        app.SavePicture(testing::TempDir() + "pcstream-tips-before.png");

        const std::vector<std::string> buttons{"BackToHome",     "SwitchScreen",  "SwitchScene",
                                               "StreamSettings", "SwitchControl", "OpenKeyboard"};
        // Compares the panel with the first measurements. A tip is judged only while it shows, and
        // its upper edge has to lie below the panel's top.
        auto keepsItsPlace = [&](const std::string& where) {
            EXPECT_NEAR(RectOf(bar).Height(), height, 0.5f) << where;
            EXPECT_LT(glm::distance(App::PointOf(bar, {0.5f, 1}), top), unit / 2) << where;
            for (const std::string& name : buttons) {
                const std::string tip = "InterfacePlayerAPI/Buttons/" + name + "/Tip";
                if (App::Shows(tip)) EXPECT_LT(App::PointOf(app.Find(tip), {0.5f, 1}).y, top.y) << where << ": " << tip;
            }
        };
        auto pictureBottomInSight = [&](const std::string& where) {
            for (const float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
                // The height -0.95 is just above the picture's lower edge, where the painted
                // desktop is blue on the left half and white on the right. Anything lying over
                // those rows would change the colour.
                EXPECT_THAT(app.ColorAt(OnPlane(x, -0.95f)), IsNear(x < 0 ? Color{0, 0, 1} : Color{1, 1, 1}, 0.15f))
                    << where << " at " << x;
            }
        };
        pictureBottomInSight("before");
        for (const std::string& name : buttons) {
            SceneObject& button = app.Find("InterfacePlayerAPI/Buttons/" + name);
            app.PointAt(button);
            // A tip comes after a delay, so the pointer rests for a second before the tip is
            // looked for.
            app.Advance(1);
            EXPECT_TRUE(App::Shows("InterfacePlayerAPI/Buttons/" + name + "/Tip")) << name;
            keepsItsPlace("resting on " + name);
            pictureBottomInSight("resting on " + name);
            if (name == "SwitchScene") app.SavePicture(testing::TempDir() + "pcstream-tips-scene.png");
        }

        // Gone, the panel comes back at a click on the picture where Home was, with its first-use hint: below it, so
        // that it neither grows the panel nor covers the picture.
        const Vector3 home = App::PointOf(app.Find("InterfacePlayerAPI/Buttons/BackToHome"));
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(false);
        app.PointAt(home);
        app.Click();
        ASSERT_TRUE(app.Until([] { return App::Shows("InterfacePlayerAPI/ControlTutorial"); }));
        app.Step(3);
        keepsItsPlace("with the hint");
        pictureBottomInSight("with the hint");
        // The hint's upper edge has to be lower than the panel's lower edge, so the two do not
        // overlap in height.
        EXPECT_LT(App::PointOf(app.Find("InterfacePlayerAPI/ControlTutorial"), {0.5f, 1}).y,
                  App::PointOf(bar, {0.5f, 0}).y);
        app.SavePicture(testing::TempDir() + "pcstream-control-hint.png");
        app.Click("InterfacePlayerAPI/ControlTutorial/ControlTutorialOk");
        EXPECT_FALSE(App::Shows("InterfacePlayerAPI/ControlTutorial"));

        // One click, with the pointer left on Home, as the tip's delay runs out while the screen fades.
        app.PointAt(app.Find("InterfacePlayerAPI/Buttons/SwitchScreen"));
        // Coming from another button makes the pointer enter Home anew, so the delay of its tip
        // starts here and runs on through the click.
        app.PointAt(app.Find("InterfacePlayerAPI/Buttons/BackToHome"));
        app.Hold();
        app.Release();
        int frames = 0;
        // Ends after a second or as soon as the panel is gone. The check on frames below makes
        // sure that at least five rounds were judged; a panel gone at once would otherwise pass
        // unseen.
        for (double waited = 0; waited < 1 && App::Shows("InterfacePlayerAPI"); waited += 0.05, ++frames) {
            keepsItsPlace(fmt::format("{:.2f} s after Home", waited));
            app.Advance(0.05);
        }
        EXPECT_GT(frames, 4);
        EXPECT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
    });
}

/// The screen shows whatever plays on it: a film after the PC's desktop shows the film, not an empty screen, and the
/// desktop after a film shows the desktop, however often the two take turns.
TEST(StreamPanel, AFilmAfterTheDesktopShowsItsPictureAndTheDesktopAfterAFilmItsOwn) {
    PeerScreen screen(1280, 720);
    const std::string uuid = "c4e8a2b6-1d3f-4a5c-9e7b-0f2d4c6e8a1b";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    // Magenta is none of the four colours of the painted desktop, so a picture left over from the
    // stream cannot pass for the film. The file is made before the app starts.
    const std::filesystem::path film = test::Ffmpeg(
        "-f lavfi -i color=magenta:s=320x180:r=5:d=60 -c:v libx264 -pix_fmt yuv420p", rig.Storage() / "moonrise.mp4");
    const PcPeer peer({.monitors = {&screen}, .paint = true, .paired = {uuid}});
    rig.Run([&](App& app) {
        const auto streamThenHome = [&](const char* when) {
            SCOPED_TRACE(when);
            PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
            ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
            ExpectQuarters(app);
            InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
            app.Click("InterfacePlayerAPI/Buttons/BackToHome");
            // Waits for the home menu and for the end of the stream, so that the next round starts
            // with neither still under way.
            ASSERT_TRUE(app.Until(
                [] { return InterfaceAnimation::Singleton()->IsInHomeInterface() && !PlayerAPIManager::IsPlaying(); }));
        };
        const auto filmThenHome = [&](const char* when) {
            SCOPED_TRACE(when);
            app.Play(film);
            const auto showsTheFilm = [&app] {
                // The matcher serves as a plain condition here, because a test assertion would
                // fail at the first look, while the film is still loading.
                return IsNear(Color{1, 0, 1}, 0.15f).Matches(app.ColorAt(OnPlane(0, 0)));
            };
            EXPECT_TRUE(app.Until(showsTheFilm))
                << "the screen shows " << testing::PrintToString(app.ColorAt(OnPlane(0, 0)));
            app.SavePicture(testing::TempDir() + "pcstream-then-film.png");
            InterfaceAnimation::Singleton()->BackToHome(false);
            ASSERT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
        };
        streamThenHome("the first stream");
        filmThenHome("the film after it");
        // The second round meets a screen that has already shown both kinds, which a single change
        // from one to the other would leave untested.
        streamThenHome("the stream after the film");
        filmThenHome("the next film");
    });
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST(Control, ThePointerButtonsAndStickDriveThePc) {
    PeerScreen screen(1280, 720);
    const std::string uuid = "0b5e8c9d-2f41-4c1a-b6d7-3e9f8a7c6b5d";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    PcPeer peer({.monitors = {&screen}, .paired = {uuid}});
    // The window covers the whole screen from its corner, so every click on the PC lands in it and
    // the positions it prints are those of the screen.
    test::Process events(fmt::format("env DISPLAY={} xev -geometry 1280x720+0+0 -event button", screen.Name()));
    auto seen = [&events](const std::string& what) {
        const std::string all = events.Output();
        int count = 0;
        // Counts matches in everything printed so far, so callers compare totals or subtract an
        // earlier count.
        for (auto at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) ++count;
        return count;
    };
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        app.Click("InterfacePlayerAPI/Buttons/SwitchControl");
        EXPECT_TRUE(PlayerAPILauncher::Control_status);
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsPlayerAPIUIShow()) << "the pointer is for the PC now";
        InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(false);

        app.PointAt(OnPlane(0, 0));
        // The centre of the pixels 0 to 1279 and 0 to 719 is 639.5 and 359.5, and the fractions
        // are cut off.
        ASSERT_TRUE(test::Eventually([&] { return screen.Pointer() == std::pair{639, 359}; }, std::chrono::seconds(10)))
            << screen.Pointer().first << "," << screen.Pointer().second;
        app.Click();
        EXPECT_TRUE(test::Eventually([&] { return seen("ButtonRelease event") == 1; })) << events.Output();
        EXPECT_EQ(seen("(639,359)"), 2) << "pressed and released where the pointer is";
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsPlayerAPIUIShow()) << "a click for the PC opens no panel";

        app.PointAt(OnPlane(-0.5f, 0.5f));  // Up and left of the centre.
        ASSERT_TRUE(test::Eventually([&] {
            const auto [x, y] = screen.Pointer();
            // The point lies a quarter of the way in, near (320, 180); the limits leave room while
            // still ruling out the centre.
            return x < 400 && y < 250;
        }));

        // Held on the plane and let go beside it: the PC's button comes up all the same.
        app.Hold();
        app.Step(3);
        // Lies outside the plane, whose left edge is at -1, so the release happens where the
        // pointer no longer meets the screen.
        app.PointAt(OnPlane(-3, 0));
        app.Release();
        EXPECT_TRUE(test::Eventually([&] { return seen("ButtonRelease event") == 2; })) << events.Output();

        app.PointAt(OnPlane(0, 0));
        // X reports a wheel notch upwards as a press and a release of button 4, two lines each.
        // Half a second at a notch per 0.05 s makes about 10, so 8 to 12 are accepted, and 8
        // notches are 16 lines.
        const int before = seen("button 4,");
        app.PushStick({0, 1}, 0.5);
        EXPECT_TRUE(test::Eventually([&] { return seen("button 4,") - before >= 2 * 8; }))
            << "about one notch each 0.05 s: " << (seen("button 4,") - before) / 2;
        EXPECT_LE((seen("button 4,") - before) / 2, 12);
    });
}

/// The PC's tone is heard at the stream's volume: the fourth step mark, 48, is 20.8 dB down; the speaker silences it
/// and brings it back, and the PC-sound switch has the PC stop sending it.
TEST(StreamSound, TheTonePlaysAtTheStreamsVolumeAndBothMutesSilenceIt) {
    PeerScreen screen(640, 480);
    const std::string uuid = "d4c3b2a1-0f9e-4d8c-b7a6-958473625140";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    PcPeer peer({.monitors = {&screen}, .paired = {uuid}});
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        // The tone's level over the next second of what is played.
        const auto level = [&app] {
            // These frames let a change made just before take effect, so that the tap hears the
            // new level alone.
            app.Step(10);
            platform::AudioTap tap;
            EXPECT_TRUE(app.Until([&tap] { return tap.Seconds() > 1; }));
            return test::ToneLevel(tap.Take(), 440);
        };
        // Later levels are divided by this one, which cancels the output level of the app and
        // leaves the effect of the volume.
        const double full = level();
        EXPECT_GT(full, 0.02) << "the tone, at the app's own output level";

        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        app.Click("InterfacePlayerAPI/Buttons/StreamSettings");
        SceneObject& page = app.Find("InterfacePlayerAPI/SettingPanel");
        // 48 / 100 x 40 - 40 = -20.8 dB, and 10 to the power of -20.8 / 20 is about 0.091, so the
        // tone falls to roughly a eleventh.
        const double quieter = std::pow(10, (48 / 100.0 * 40 - 40) / 20);
        app.Click(*page.FindBelow("VolumeMark4"));
        EXPECT_EQ(PlayerPrefsSetting::GetStreamingVolumeSetting(), 48);
        EXPECT_NEAR(level() / full, quieter, 0.02);

        app.Click(*page.FindBelow("Speaker"));
        EXPECT_LT(level(), full * 0.01) << "muted here";
        app.Click(*page.FindBelow("Speaker"));
        EXPECT_NEAR(level() / full, quieter, 0.02) << "and back at its volume";

        app.Click(*page.FindBelow("PCMuteSwitch"));
        // The stored setting is 0 while the PC is told "mute":1, so the two numbers run opposite
        // ways.
        EXPECT_EQ(PlayerPrefsSetting::GetStreamingPCMuteSetting(), 0);
        ASSERT_TRUE(app.Until([&peer] { return peer.Output().find(R"("mute":1)") != std::string::npos; }));
        (void)level();  // What was buffered plays out.
        EXPECT_LT(level(), full * 0.01) << "the PC sends no sound";
    });
}

/// The PC-key keyboard, opened from the stream panel, types into a window on the PC: Shift stays latched until
/// Caps Lock, which lets it go, and Caps Lock then stays on.
TEST(Control, ThePcKeyboardTypesIntoAWindowOnThePc) {
    PeerScreen screen(1280, 720);
    const std::string uuid = "6a1f0c2e-9b8d-4e7a-a5c3-1d2e3f405162";
    AppRig rig;
    rig.beforeStart = [uuid] { platform::preferences::SetString("PlayerAPIUUIDKey", uuid); };
    PcPeer peer({.monitors = {&screen}, .paired = {uuid}});
    test::Process events(fmt::format("env DISPLAY={} xev -geometry 1280x720+0+0 -event keyboard", screen.Name()));
    // Blocks until the event window is visible on the PC's screen; keys sent earlier would go
    // unheard and be missing from the text.
    screen.Run("timeout 30 xdotool search --sync --onlyvisible --name 'Event Tester' >/dev/null");
    rig.Run([&](App& app) {
        PlayerAPIManager::Singleton()->CheckAuth(Pc(peer));
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        app.Click("InterfacePlayerAPI/Buttons/SwitchControl");
        InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(false);
        // Handing control to the PC has closed the panel, and the keyboard's button is on it, so
        // it has to be opened again.
        InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(true);
        app.Click("InterfacePlayerAPI/Buttons/OpenKeyboard");
        ASSERT_TRUE(app.Until([] { return ZorVixKeyboardManager::Singleton()->IsWinKeyBoardShow(); }));
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsPlayerAPIUIShow());
        app.Step(30);  // Until the keyboard has come up.
        // Looks a key up by its code and not by its label. It throws when there is none, because a
        // function that returns a reference has no empty result to give.
        const auto key = [&](WindowsKeyName name) -> SceneObject& {
            for (VRKeyboardButton* button :
                 app.Find("ZorVixWinKeyboardKeyBoard").GetAllInChildren<VRKeyboardButton>()) {
                if (button->winKeyName == name) return button->Object();
            }
            throw std::runtime_error("no such key");
        };
        // Shift makes A and B capitals. Caps Lock lets Shift go and stays on, so C is a capital
        // through the lock; with both in force it would come out small, and the text would not be
        // ABC.
        for (const WindowsKeyName name : {WindowsKeyName::SHIFT, WindowsKeyName::A, WindowsKeyName::B,
                                          WindowsKeyName::CAPITAL, WindowsKeyName::C}) {
            app.Click(key(name));
        }
    });
    // What the window heard, as the letters that each key press gave.
    const auto typed = [&events] {
        std::string letters;
        const std::string all = events.Output();
        for (auto at = all.find("KeyPress event"); at != std::string::npos; at = all.find("KeyPress event", at + 1)) {
            const auto bytes = all.find("XLookupString gives 1 bytes: (", at);
            // Shift and Caps Lock give no character, so their events have no such line and the
            // search runs on into a later event. The match counts only if it comes before the next
            // event's header; otherwise the next key's letter would be taken twice.
            if (bytes != std::string::npos &&
                bytes < all.find(" event, serial", at + std::string_view("KeyPress event, serial").size())) {
                letters += all[all.find('"', bytes) + 1];
            }
        }
        return letters;
    };
    EXPECT_TRUE(test::Eventually([&] { return typed() == "ABC"; }, std::chrono::seconds(10))) << typed() << '\n'
                                                                                              << events.Output();
    // Shift is up on the PC by then, and only the lock is on.
    EXPECT_NE(events.Output().find("state 0x2, keycode 54 (keysym 0x43, C)"), std::string::npos) << events.Output();
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST(PinPanel, FourDigitsFillTheFramesAndBackCloses) {
    AppRig rig;
    rig.Run([](App& app) {
        QuillcastEnterPinScript::Show();
        app.Find("QuillcastPinUI/Card/Body/Frames");
        QuillcastEnterPinScript& pin = *QuillcastEnterPinScript::Singleton();
        // The keyboard opens on its digits.
        EXPECT_EQ(ZorVixKeyboardManager::Singleton()->TextKeyboard()->CurrentPanel()[1], "1");
        auto type = [&app](std::u16string keys) {
            for (const char16_t key : keys) {
                // The keys are raised one after another with no frame between them, so the panel
                // has to take several in a single step.
                ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
            }
            app.Step();
        };
        auto erase = [&app] {
            ZorVixKeyboardManager::Singleton()->OnBackspaceKeyClick.Raise();
            app.Step();
        };
        erase();
        // -1 stands for no filled frame, and erasing on an empty panel must not go below it.
        EXPECT_EQ(pin.CurrentInputIndex(), -1) << "nothing to erase";
        type(u"12");
        erase();
        EXPECT_EQ(pin.GetInputID(), "1");
        erase();
        EXPECT_EQ(pin.GetInputID(), "");
        EXPECT_EQ(pin.CurrentInputIndex(), -1);
        // Four digits bring the index to 3, where it stays, so the 5 replaces the 4.
        type(u"12345");
        EXPECT_EQ(pin.GetInputID(), "1235") << "a fifth key takes the fourth frame's place";
        pin.ClearPin();
        EXPECT_EQ(pin.GetInputID(), "");

        // The keyboard takes the first press of Back for itself; the next closes the panel.
        app.PressBack();
        app.Step(30);
        // If the first press has left the panel open, it must at least have put the keyboard away;
        // only then is a second one sent.
        if (App::Shows("QuillcastPinUI/Card/Body/Frames")) {
            EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
            app.PressBack();
        }
        EXPECT_TRUE(app.Until([] { return !App::Shows("QuillcastPinUI/Card/Body/Frames"); }, std::chrono::seconds(10)));
        // The keyboard may stay up only if nobody listens to its keys any more, so that a closed
        // panel goes on taking none.
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow() &&
                     ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.HasSubscribers());
        QuillcastEnterPinScript::Show();
        app.Find("QuillcastPinUI/Card/Body/Frames");
        // Reads through the reference taken before the panel closed, which relies on the object
        // outliving its closing and being shown again.
        EXPECT_EQ(pin.GetInputID(), "") << "opened again, empty";

        // The panel holds the desktop's keys, Escape among them, which closes it as Back does.
        ASSERT_TRUE(app.Until([&app] { return app.Headset().IsTextFieldFocused(); }));
        // Sent only once the focus is held, as the panel receives the desktop's keys through it;
        // closing then has to give the focus back.
        app.Headset().PushKeyPress({.key = platform::Key::Escape});
        EXPECT_TRUE(app.Until([] { return !App::Shows("QuillcastPinUI/Card/Body/Frames"); }, std::chrono::seconds(10)));
        EXPECT_FALSE(app.Headset().IsTextFieldFocused());
    });
}

}  // namespace
}  // namespace RidizuZO
