#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "platform/engine/Engine.h"
#include "platform/headset/scripted/ScriptedHeadset.h"

namespace platform {
void PrintTo(const Color& color, std::ostream* out);
}

namespace test {

/// The platform without the app: an engine with a scene, the scripted headset, silent sound and a driven clock.
/// The head is at the origin and looks along z. Frames are drawn only when a test looks.
///
///     Stage stage;
///     SceneObject::Create("Wall").Add<MeshRenderer>(...);
///     EXPECT_THAT(stage.ColorAt({0, 0, 2}), IsNear(Color::White()));
class Stage {
public:
    struct Options {
        platform::ScriptedHeadset::Options headset;
        /// As for `AudioOutput`.
        std::string audio = "null";
        /// False for a scene that brings its own camera rig.
        bool addsCameraRig = true;
    };

    static constexpr double FrameSeconds = 1.0 / 72;

    Stage() : Stage(Options{}) {}
    explicit Stage(const Options& options);
    virtual ~Stage() = default;

    platform::ScriptedHeadset& Headset() { return *_headset; }
    /// The poses and buttons of the next frames.
    platform::InputState& Input() { return _headset->Script(); }

    /// Runs frames as fast as it can, each `FrameSeconds` later on the clock.
    void Step(int frames = 1);
    /// Runs the frames of so much time on the clock. Other threads, and so playback, do not keep up with it.
    void Advance(double seconds);
    /// Runs frames until the condition holds; false when it never did. The clock goes as fast as real time, on a busy
    /// machine too, so this is the way to wait for other threads and programs.
    [[nodiscard]] bool Until(const std::function<bool()>& condition,
                             std::chrono::seconds patience = std::chrono::seconds(60));

    /// Runs one frame and draws it.
    platform::Snapshot Look(platform::Eye eye = platform::Eye::Left);
    /// Looks, and gives what the eye sees towards a point of the world. Throws when that is out of view.
    platform::Color ColorAt(platform::Vector3 world, platform::Eye eye = platform::Eye::Left);
    /// Looks, at the size of the default window, and writes a PNG file for a person to judge.
    void SavePicture(const std::filesystem::path& file, platform::Eye eye = platform::Eye::Left,
                     platform::Vector2Int size = {1280, 720});

protected:
    virtual void RunFrame() { _engine.RunFrame(); }
    platform::Engine& GetEngine() { return _engine; }

private:
    Stage(const Options& options, std::unique_ptr<platform::ScriptedHeadset> headset);

    platform::ScriptedHeadset* _headset;
    platform::Vector2Int _eyeSize;
    platform::Engine _engine;
};

void SavePng(const platform::Snapshot& picture, const std::filesystem::path& file);

/// Matches a colour whose red, green and blue are each within the tolerance.
testing::Matcher<platform::Color> IsNear(platform::Color expected, float tolerance = 0.02f);

}  // namespace test
