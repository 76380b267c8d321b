#pragma once

#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "support/AppRig.h"

namespace platform {
inline std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << fmt::format("{}x{} at ({}, {})", rect.width, rect.height, rect.x, rect.y);
}
}  // namespace platform

namespace RidizuZO {

using test::App;

/// Layout classes, by number, of which a test may name any.
enum Layout : int { Mono360 = 1, Flat = 2, FlatSideBySide = 5 };

/// Where the two halves of the clip appear in an eye's picture, in pixels. A half that is not seen has no size.
struct Sight {
    Rect red;
    Rect blue;
};

/// The app in a dark void with the clips "first" and "second": 100 s of a tone, red on the left and blue on the right.
class ControlsRig : public testing::Test {
protected:
    ControlsRig();

    /// Opens a clip as if it had been recognised as `layout`, and waits until it plays.
    void Play(App& app, const std::string& name, Layout layout = Flat) const;

    static void ShowPanel(App& app);
    static void OpenAdvancedSettings(App& app);
    /// Scrolls the advanced settings, which it opens, until an object of theirs is in view.
    static SceneObject& Setting(App& app, std::string_view path);
    /// Clicks on a row's slider, from 0 at its left end to 1.
    static void Slide(App& app, const std::string& row, float to);

    /// Hides the panel and lets the screen settle first.
    static platform::Snapshot LookAtScreen(App& app, Eye eye = Eye::Left);
    static Sight See(App& app, Eye eye = Eye::Left);
    /// The root mean square of the sound that comes next.
    static double Loudness(App& app);

    static std::string TextOf(App& app, std::string_view path);
    static bool IsDisabled(App& app, std::string_view path);
    static bool Becomes(App& app, VideoplayerState state);
    static bool Reaches(App& app, double seconds, double tolerance = 1);

    static VideoPlayerCtrl& Player() { return *VideoPlayerCtrl::Singleton(); }
    static VideoTextureManager& Screen() { return *VideoTextureManager::Singleton(); }

    test::AppRig rig;
};

}  // namespace RidizuZO
