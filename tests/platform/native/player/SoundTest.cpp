/*
 * Plays generated sounds and takes the samples out as an app would, then measures tones, positions
 * and events. The player's audio position follows what has been taken, so pulling half a second
 * must move it by half a second. Ambisonic sound goes the other way: the player pushes it through
 * a callback, and the rig collects it.
 */
#include "support/Sound.h"

#include <gmock/gmock.h>

#include "platform/native/player/PlayerRig.h"

namespace platform {
namespace {

using enum ZorvixPlayerAudioEvent;
using test::Ear;
using test::ToneLevel;

class PlayerSound : public testing::Test {
protected:
    /// Takes samples as they become ready, and never runs the player dry.
    std::vector<float> Pull(double seconds) {
        // Two channels, interleaved, so a second takes twice the sample rate in floats.
        std::vector<float> samples(2 * static_cast<std::size_t>(seconds * audio::SampleRate));
        std::span<float> rest = samples;
        EXPECT_TRUE(player.Until([&] {
            // The player answers in frames, hence the factor of two. It is asked for at most 480
            // floats, or 240 frames, at a time; when it has none ready, the rest stays as it is
            // and the next round asks again.
            rest = rest.subspan(std::size_t{2} *
                                player->FillAudioArray(rest.first(std::min<std::size_t>(rest.size(), 480))));
            return rest.empty();
        }));
        return samples;
    }

    bool ComesToRestAt(double seconds) {
        return player.Until(
            [&] { return std::abs(std::stod(*player->GetPropertyString("audio-pts")) - seconds) < 0.025; });
    }

    test::PlayerRig player;
};

TEST_F(PlayerSound, ThePullIsTheClockThroughPauseAndSeek) {
    // The tone is 440 Hz for the first five seconds and 880 Hz after that, so its pitch tells
    // which part of the file is heard.
    player.Open(
        player.Make("tone.mkv", "-f lavfi -i aevalsrc='0.25*sin(2*PI*(440+440*floor(t/5))*t)':d=9:s=44100 -c:a flac"));
    // The single channel reaches each ear scaled by the square root of one half: 0.25 becomes
    // about 0.177.
    EXPECT_NEAR(ToneLevel(Pull(0.5), 440), 0.25 * std::numbers::sqrt2 / 2, 0.02);
    EXPECT_TRUE(ComesToRestAt(0.5));

    player->CyclePause();
    std::array<float, 64> some{};
    // The pause takes effect some time after the call, so its report is awaited before asking for
    // samples.
    ASSERT_TRUE(player.Until([&] { return player.Reported("pause").back() == 1; }));
    EXPECT_EQ(player->FillAudioArray(some), 0);
    player->CyclePause();
    Pull(0.3);
    // 0.5 seconds before the pause and 0.3 after it make 0.8; the pause itself adds nothing.
    EXPECT_TRUE(ComesToRestAt(0.8));

    player.SeekTo(6);
    EXPECT_THAT(player.Reported().audioEvents, testing::Contains(AUDIO_HOOK_RESET));
    const double plain = ToneLevel(Pull(0.3), 880);
    EXPECT_GT(plain, 0.15);
    EXPECT_TRUE(ComesToRestAt(6.3));

    player->SetVolumeGain(50);
    // A gain of 50 doubles the level, measured against the same tone before it.
    EXPECT_NEAR(ToneLevel(Pull(0.2), 880), 2 * plain, 0.02);
}

TEST_F(PlayerSound, AFileEndsWhenItsLastSampleHasBeenTaken) {
    player.Open(player.Make("short.wav", "-f lavfi -i sine=d=0.4:r=48000"));
    int frames = 0;
    ASSERT_TRUE(player.Until([&] {
        std::array<float, 1024> samples{};
        frames += player->FillAudioArray(samples);
        // The end and the quit event are separate reports, so both are awaited while samples are
        // still being taken.
        return player.Reported("eof-reached").back() == 1 && player.Reported().audioEvents.back() == AUDIO_HOOK_QUIT;
    })) << frames
        << " frames taken; ends " << testing::PrintToString(player.Reported("eof-reached")) << ", events "
        << testing::PrintToString(player.Reported().audioEvents);
    // Exactly the length of the file: no sample is lost at the end and no silence is added.
    EXPECT_EQ(frames, 0.4 * audio::SampleRate);
    EXPECT_EQ(player.Reported().audioEvents.front(), AUDIO_HOOK_INIT);
}

TEST_F(PlayerSound, SurroundIsMixedDown) {
    // Only the last of the six channels sounds, the back right one, so the mix must put it in the
    // right ear alone.
    player.Open(player.Make("surround.mp4", "-f lavfi -i aevalsrc='0|0|0|0|0|0.5*sin(2*PI*440*t)':c=5.1:d=5"));
    const auto samples = Pull(0.4);
    EXPECT_GT(ToneLevel(samples, 440, Ear::Right), 0.1);
    EXPECT_LT(ToneLevel(samples, 440, Ear::Left), 0.01);
}

TEST_F(PlayerSound, AmbisonicSoundIsPushedWithItsChannelsInOrder) {
    for (std::vector<double> levels : {std::vector{0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}) {
        const auto before = player.Reported().spatialSamples.size();
        player.Open(player.Make("field.mkv", fmt::format("-f lavfi -i 'aevalsrc={}*sin(900*t):d=1:s=48000' "
                                                         "-c:a libopus -mapping_family 2 -b:a 512k",
                                                         fmt::join(levels, "*sin(900*t)|"))));
        ASSERT_TRUE(player.Until([&] { return player.Reported("eof-reached").back() == 1; }));

        const auto samples = player.Reported().spatialSamples;
        std::vector<double> heard(6);
        // Samples come in groups of six whatever the file has, so with four channels the last two
        // must stay silent. The index counts from the start of all samples, which works because
        // earlier files leave whole groups.
        for (std::size_t i = before; i < samples.size(); ++i) heard[i % 6] += std::pow(samples[i] / 32768.0, 2);
        // The clip lasts one second, so dividing by the rate gives the mean square. A sine of
        // amplitude 0.3 has a mean square of 0.045, and the root of twice that is 0.3 again.
        for (double& power : heard) power = std::sqrt(2 * power / audio::SampleRate);
        levels.resize(6);
        EXPECT_THAT(heard, testing::Pointwise(testing::DoubleNear(0.02), levels));
    }
    EXPECT_THAT(player.Reported().audioEvents, testing::Not(testing::Contains(AUDIO_HOOK_INIT)));
}

}  // namespace
}  // namespace platform
