/*
 * Makes the test clips and supplies the steps for playing them, working the settings panel and
 * measuring what is seen or heard. Play waits for running playback, Setting and Slide reach and
 * move a row, and See turns a view into red and blue rectangles. Helpers that work a row open the
 * panel and those that look at the picture close it, so the two kinds can alternate freely.
 */
#include "controls/ControlsRig.h"

#include <numeric>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/audio/Mixer.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

// The maximum is exclusive: a single match at (3, 5) gives corners (3, 5) and (4, 6), one pixel
// wide. With no match max stays zero and the result is an empty Rect, which callers read as not
// seen.
Rect BoundsOf(const platform::Snapshot& picture, const std::function<bool(Color)>& matches) {
    Vector2 min(picture.size), max;
    for (int y = 0; y < picture.size.y; ++y) {
        for (int x = 0; x < picture.size.x; ++x) {
            if (!matches(picture.At(x, y))) continue;
            min = glm::min(min, Vector2(x, y));
            max = glm::max(max, Vector2(x + 1, y + 1));
        }
    }
    return max == Vector2() ? Rect{} : Rect::Between(min, max);
}

}  // namespace

ControlsRig::ControlsRig() {
    // Left half red, right half blue, with a key frame every 5 frames, which is one per second at
    // 5 frames per second.
    test::Ffmpeg(
        "-f lavfi -i 'color=0xC04030:s=160x90:r=5:d=100,drawbox=x=80:w=80:c=0x3040C0:t=fill' "
        "-f lavfi -i sine=440:r=8000:d=100 -preset ultrafast -g 5 -c:a pcm_s16le",
        rig.Storage() / "first.mkv");
    std::filesystem::copy_file(rig.Storage() / "first.mkv", rig.Storage() / "second.mkv");
    rig.stage.headset.eyeSize = {320, 180};
    rig.beforeStart = [] {
        PlayerPrefsSetting::SetSceneIndex(SceneModelNames::VoidBackground);
        PlayerPrefsSetting::SetReflectedLights(0);
        PlayerPrefsSetting::SetEnableAudioEffect(false);
        PlayerPrefsSetting::SetContinueWatch(false);
        PlayerPrefsSetting::SetControlTutorialHasShow();
        PlayerPrefsSetting::SetControllerTutorialShow();
    };
}

void ControlsRig::Play(App& app, const std::string& name, Layout layout) const {
    const std::string path = rig.Storage() / (name + ".mkv");
    ASSERT_TRUE(app.Until([&] { return DataBaseManager::Singleton()->HasVideo(path); }));
    const VideoPtr video = DataBaseManager::Singleton()->GetVideoMeta(path);
    // The layout has to be set before Load, so that the video is opened with it.
    video->RcgTypeMultiplePic = layout;
    InterfaceAnimation::Singleton()->Load(video, false);
    ASSERT_TRUE(app.Until([&] {
        return Player().CurrentMediaFileInfo() == video && Player().CurrentState() == VideoplayerState::PLAYING &&
               Player().CurrentPosition() > 0.3;
    }));
}

void ControlsRig::ShowPanel(App& app) {
    // The same click hides a visible panel, so it is made only when the panel is not shown.
    if (!App::Shows("ManipulatorRoot")) app.ClickBeside();
    app.Step();
}

void ControlsRig::OpenAdvancedSettings(App& app) {
    ShowPanel(app);
    if (!App::Shows("AdvancedSetting")) app.Click("AdvancedSettingButton");
}

SceneObject& ControlsRig::Setting(App& app, std::string_view path) {
    OpenAdvancedSettings(app);
    SceneObject& object = app.Find(path);
    SceneObject& view = app.Find("AllSetting/Mask");
    // The row's y as a share of the mask's height. In a mask 500 high, a row at -300 gives -0.6,
    // and the stick is pushed down until the share is within 0.44.
    const auto height = [&] { return view.InverseTransformPoint(object.Position()).y / RectOf(view).Height(); };
    app.PointAt(view, {0.1f, 0.5f});
    // The limit of 100 pushes ends the loop for a row that cannot be scrolled into range.
    for (int push = 0; push < 100 && std::abs(height()) > 0.44f; ++push) app.PushStick({0, glm::sign(height())}, 0.1);
    app.Advance(1);
    return object;
}

void ControlsRig::Slide(App& app, const std::string& row, float to) {
    // The position is a share of the slider's width, from 0 at the left end to 1 at the right.
    app.Click(Setting(app, row + "/Slider/Background"), {to, 0.5f});
}

platform::Snapshot ControlsRig::LookAtScreen(App& app, Eye eye) {
    // An open panel would cover part of the picture.
    if (App::Shows("ManipulatorRoot")) app.ClickBeside();
    app.Advance(0.4);
    return app.Look(eye);
}

Sight ControlsRig::See(App& app, Eye eye) {
    const platform::Snapshot picture = LookAtScreen(app, eye);
    return {.red = BoundsOf(picture, [](Color c) { return c.r > 0.6f && c.b < 0.3f; }),
            .blue = BoundsOf(picture, [](Color c) { return c.b > 0.6f && c.r < 0.3f; })};
}

double ControlsRig::Loudness(App& app) {
    AudioTap tap;
    EXPECT_TRUE(app.Until([&] { return tap.Seconds() > 0.8; }));
    const std::vector<float> all = tap.Take();
    // Only the last quarter counts, so sound from before a recent change has less chance to colour
    // the root mean square.
    const auto settled = std::span(all).last(all.size() / 4);
    return std::sqrt(std::inner_product(settled.begin(), settled.end(), settled.begin(), 0.0) / double(settled.size()));
}

std::string ControlsRig::TextOf(App& app, std::string_view path) {
    return app.Find(path).GetInChildren<Text>()->GetText();
}

bool ControlsRig::IsDisabled(App& app, std::string_view path) {
    return app.Find(path).Require<SpriteButton>().IsDisabled();
}

bool ControlsRig::Becomes(App& app, VideoplayerState state) {
    return app.Until([&] { return Player().CurrentState() == state; }, std::chrono::seconds(20));
}

bool ControlsRig::Reaches(App& app, double seconds, double tolerance) {
    // Position moves on during playback, so the tolerance must be wide enough for a poll to land
    // inside it: 10 with 0.5 accepts 9.5 to 10.5.
    return app.Until([&] { return std::abs(Player().CurrentPosition() - seconds) <= tolerance; },
                     std::chrono::seconds(10));
}

}  // namespace RidizuZO
