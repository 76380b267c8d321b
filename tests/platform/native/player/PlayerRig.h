#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/native/player/NativePlayer.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderTarget.h"
#include "support/Files.h"

namespace test {

/// A native player with the least of an app around it: it sizes the texture, draws, and notes every report.
/// Nothing pulls the sound unless the test does.
class PlayerRig {
public:
    struct Reports {
        std::map<std::string, std::vector<std::int64_t>> integers;
        std::vector<std::vector<platform::Track>> trackLists;
        std::vector<platform::MpvPlayErrorEvent> errors;
        std::vector<platform::ZorvixPlayerAudioEvent> audioEvents;
        std::vector<std::int16_t> spatialSamples;
        std::string subtitleText;
        double position = -1;
    };

    explicit PlayerRig(platform::NativePlayer::Renderer renderer = platform::NativePlayer::Renderer::Auto);

    platform::NativePlayer* operator->() { return &_player; }

    /// A file in the rig's folder, made by FFmpeg.
    std::string Make(const std::string& name, const std::string& arguments) const;
    /// Grey, silent, and of so many seconds.
    std::string MakePlain(const std::string& name, int seconds) const;
    std::filesystem::path Path(const std::string& name) const { return _folder / name; }

    Reports Reported() const;
    std::vector<std::int64_t> Reported(const std::string& name) const { return Reported().integers[name]; }

    /// Draws as an app would until the condition holds.
    [[nodiscard]] bool Until(const std::function<bool()>& condition);
    /// Loads, and waits until the file plays.
    void Open(const std::string& url, platform::ControlFlags flags = platform::ControlFlags::NONE, double start = 0);
    /// Waits until the position is about there.
    void SeekTo(double seconds);

    /// The video texture at 64 by 64, in sRGB.
    platform::Snapshot Look() const;

private:
    platform::PlayerCallbacks Callbacks();
    void Note(const std::function<void(Reports&)>& change);

    platform::GlContext& _context = platform::GlContext::Offscreen();
    TempFolder _folder;
    mutable std::mutex _lock;
    Reports _reports;  // Guarded by _lock.
    platform::NativePlayer _player{Callbacks()};
};

}  // namespace test
