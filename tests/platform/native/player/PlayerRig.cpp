/*
 * Wraps a player for tests: its callbacks are gathered in one record of reports, and the waiting
 * methods draw until those reports or the picture show what is wanted. Callbacks write through
 * Note and tests read copies through Reported, both under the same lock, so the two may run on
 * different threads. A test usually opens a file, waits with Until and then looks at the reports
 * or the texture.
 */
#include "platform/native/player/PlayerRig.h"

#include <gtest/gtest.h>

namespace test {

using namespace platform;

PlayerRig::PlayerRig(NativePlayer::Renderer renderer) {
    _player.Init(renderer);
    // This makes the texture a second time, so a new rig already has two texture reports, and
    // readers must take the last.
    _player.SetGamaCorrect(true);
}

PlayerCallbacks PlayerRig::Callbacks() {
    const auto setProperty = [this](const std::string& name, std::int64_t value) {
        Note([&](Reports& reports) { reports.integers[name].push_back(value); });
        // The height completes the size, so the width must have been reported before it. The call
        // stays outside Note because Reported takes the same lock, which is not recursive.
        if (name == "height") _player.SetTexture(static_cast<int>(Reported("width").back()), static_cast<int>(value));
    };
    const auto setPropertyOnDouble = [this](const std::string& name, double value) {
        if (name == "time-pos") Note([&](Reports& reports) { reports.position = value; });
    };
    const auto audioUpdate = [this](ZorvixPlayerAudioEvent event, const AudioHookData& data) {
        Note([&](Reports& reports) {
            // Only calls without samples count as events; the samples of the others are strung
            // together.
            if (data.samples.empty()) reports.audioEvents.push_back(event);
            reports.spatialSamples.insert(reports.spatialSamples.end(), data.samples.begin(), data.samples.end());
        });
        return true;
    };
    return {
        .setProperty = setProperty,
        .setPropertyOnDouble = setPropertyOnDouble,
        .setSubtitleText = [this](const auto& text) { Note([&](Reports& all) { all.subtitleText = text; }); },
        .loadTracks =
            [this](auto tracks) {
                Note([&](Reports& all) { all.trackLists.emplace_back(tracks.begin(), tracks.end()); });
            },
        .setVideoError = [this](auto error) { Note([&](Reports& all) { all.errors.push_back(error); }); },
        .audioUpdate = audioUpdate,
    };
}

void PlayerRig::Note(const std::function<void(Reports&)>& change) {
    const std::scoped_lock lock(_lock);
    // The change runs under the lock, so it must not call Reported or Note.
    change(_reports);
}

PlayerRig::Reports PlayerRig::Reported() const {
    const std::scoped_lock lock(_lock);
    return _reports;
}

std::string PlayerRig::Make(const std::string& name, const std::string& arguments) const {
    return Ffmpeg(arguments, Path(name));
}

std::string PlayerRig::MakePlain(const std::string& name, int seconds) const {
    // Ten frames a second with a key frame at least every ten gives a seek a near place to start
    // from.
    return Make(name, fmt::format("-f lavfi -i color=gray:s=160x90:r=10:d={} -g 10", seconds));
}

bool PlayerRig::Until(const std::function<bool()>& condition) {
    return Eventually(
        [&] {
            // Drawing comes first, so that a condition which looks at the texture sees the newest
            // frame.
            if (_player.NeedsDraw()) _player.Draw();
            return condition();
        },
        std::chrono::seconds(30));
}

void PlayerRig::Open(const std::string& url, ControlFlags flags, double start) {
    const auto starts = [&] { return std::ranges::count(Reported("eof-reached"), 0); };
    // Counted before loading, since the start might otherwise be reported before the count and be
    // waited for in vain.
    const auto before = starts();
    _player.LoadFile(url, start, flags);
    // A failure here leaves only this method; the calling test runs on.
    ASSERT_TRUE(Until([&] { return starts() > before; })) << url;
}

void PlayerRig::SeekTo(double seconds) {
    _player.Seek(seconds);
    ASSERT_TRUE(Until([&] {
        // Neither half is enough alone: the position may already be near the target, and the
        // player may not have begun to seek.
        return std::abs(Reported().position - seconds) < 0.15 && _player.GetPropertyString("seeking") == "no";
    })) << "At "
        << Reported().position << ", seeking " << _player.GetPropertyString("seeking").value_or("?");
}

Snapshot PlayerRig::Look() const {
    RenderTarget target({64, 64});
    Blit(Texture::External(Reported("texture").back(), {2, 2}), target);
    return target.Read();
}

}  // namespace test
