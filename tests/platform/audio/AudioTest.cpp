/*
 * Feeds synthetic tones to the process-wide mixer and measures how strong a given pitch is in what
 * comes out. Some tests mix by hand, where only the sound's own time counts; others let an output
 * pull the sound in real time while a tap watches it. The mixer is shared, so a level set on it
 * outlasts the step that set it.
 */
#include <gmock/gmock.h>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialDecoder.h"
#include "platform/core/Console.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/Files.h"
#include "support/Sound.h"

namespace platform {
namespace {

using test::Ear;
using test::ToneLevel;

float Sine(double hertz, std::size_t frame, int rate = audio::SampleRate) {
    return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(frame) / rate));
}

// Mixing also moves the sound on, so a call whose result is dropped skips ahead by that time. The
// buffer holds two samples a frame.
std::vector<float> Mix(double seconds) {
    std::vector<float> samples(2 * static_cast<std::size_t>(seconds * audio::SampleRate));
    Mixer::Shared().Mix(samples);
    return samples;
}

class Audio : public testing::Test {
protected:
    Audio() {
        AudioClip second{.sampleRate = 22050};
        for (int frame = 0; frame < second.sampleRate; ++frame) second.samples.push_back(Sine(440, frame, 22050));
        source.clip = std::make_shared<AudioClip>(second);
    }

    // Declared first, so that the scene exists when the next member creates its object. Both are
    // ready before the constructor's body sets the clip.
    Scene scene;
    AudioSource& source = SceneObject::Create("Speaker").Add<AudioSource>();
};

TEST_F(Audio, AClipPlaysOnceAtItsPitchAndVolume) {
    source.pitch = 2;
    source.volume = 0.5;
    source.Play();
    // Pitch 2 turns 440 Hz into 880 and makes the one-second clip last 0.5 s; volume 0.5 halves
    // its peak of 0.5 to 0.25. After 0.4 s it still plays, after 0.51 s it is over.
    EXPECT_NEAR(ToneLevel(Mix(0.4), 880, Ear::Right), 0.25, 0.01);
    EXPECT_TRUE(source.IsPlaying());
    Mix(0.11);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(Mix(0.01), testing::Each(0));
}

TEST_F(Audio, TheFilterRewritesALoopUntilItsObjectIsDeactivated) {
    source.loop = true;
    source.filter = [](std::span<float> samples, int) { std::ranges::fill(samples, 0.25F); };
    source.Play();
    // 1.5 s runs past the end of the one-second clip, so the filtered value must hold across the
    // loop's seam too.
    EXPECT_THAT(Mix(1.5), testing::Each(0.25F));
    source.Object().SetActive(false);
    EXPECT_THAT(Mix(0.01), testing::Each(0));
}

TEST_F(Audio, EachLevelIsLouderThanTheLastFromSilenceToUnchanged) {
    source.loop = true;
    source.Play();
    std::vector<double> levels;
    for (int level = 0; level <= audio::MaxLevel; ++level) {
        Mixer::Shared().SetLevel(level);
        Mix(0.01);
        levels.push_back(ToneLevel(Mix(0.1), 440));
    }
    EXPECT_EQ(levels.front(), 0);
    EXPECT_NEAR(levels.back(), 0.5, 0.01);
    // Looks for the first neighbours where the earlier is at least as loud as the later; finding
    // none means that the levels rise strictly.
    EXPECT_EQ(std::ranges::adjacent_find(levels, std::greater_equal()), levels.end());
}

TEST_F(Audio, AFileIsWrittenInRealTimeAndIsWholeWhileItGrows) {
    const test::TempFolder folder;
    source.loop = true;
    source.Play();
    const AudioTap tap;
    const auto start = std::chrono::steady_clock::now();
    const AudioOutput output(folder / "out.wav");
    ASSERT_TRUE(test::Eventually([&] { return tap.Seconds() > 0.5; }));
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));

    // The output still exists here, so FFmpeg reads a file whose writing has not been ended.
    const auto decoded = test::Ffmpeg("-i " + test::Quote((folder / "out.wav").string()) + " -f f32le", folder / "raw");
    const std::string bytes = test::ReadFile(decoded);
    EXPECT_NEAR(ToneLevel({reinterpret_cast<const float*>(bytes.data()), bytes.size() / 4}, 440), 0.5, 0.01);
}

TEST_F(Audio, ABadTargetIsRefusedButAMissingDeviceOnlyMeansSilence) {
    EXPECT_THROW(AudioOutput("speakers"), std::runtime_error);
    EXPECT_THROW(AudioOutput("/no/such/folder/out.wav"), std::runtime_error);

    setenv("SDL_AUDIODRIVER", "none-at-all", 1);
    const AudioTap tap;
    const AudioOutput output("default");
    EXPECT_TRUE(test::Eventually([&] { return tap.Seconds() > 0.05; }));
}

TEST_F(Audio, WhatTheSoundLibrarySaysOfAMissingDeviceIsOnlyInformation) {
    std::mutex lock;
    std::vector<std::pair<console::Severity, std::string>> lines;
    console::SetSink([&](console::Severity severity, std::string_view text) {
        const std::scoped_lock guard(lock);
        lines.emplace_back(severity, text);
    });
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "zorvix_no_such_device", 1);  // Missing on every machine, sound card or not.
    {
        const AudioOutput output("default");
    }
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    // The sink refers to locals of this test, so it is taken away before they go, and before the
    // lines are read without the lock.
    console::SetSink({});

    const auto said = std::ranges::find_if(lines, [](const auto& line) {
        return line.second.starts_with("ALSA ") && line.second.find("zorvix_no_such_device") != std::string::npos;
    });
    ASSERT_NE(said, lines.end());
    EXPECT_EQ(said->first, console::Severity::Info) << said->second;
}

TEST_F(Audio, ASpatialSoundStaysInPlaceWhileHeadLockedSoundTurnsAlong) {
    SpatialDecoder decoder;
    const auto hear = [&](float yaw) {
        decoder.SetListenerRotation(Euler(0, yaw, 0));
        std::vector<float> heard;
        // The inner loop advances the frame, so the tones run on smoothly from block to block.
        // Each block is mixed as soon as it is queued.
        for (std::size_t frame = 0; frame < audio::SampleRate / 4;) {
            for (int i = 0; i < audio::BlockFrames; ++i, ++frame) {
                const auto ahead = static_cast<std::int16_t>(Sine(1000, frame) * 16000);
                const auto locked = static_cast<std::int16_t>(Sine(300, frame) * 16000);
                // The first four channels are the sound field, with 1000 Hz straight ahead; the
                // last two are the head-locked pair, with 300 Hz on the left only.
                decoder.Enqueue(std::array<std::int16_t, 6>{ahead, 0, 0, ahead, locked, 0},
                                ChannelMap::FirstOrderWithStereo);
            }
            heard.resize(2 * frame);
            Mixer::Shared().Mix(std::span(heard).last(2 * audio::BlockFrames));
        }
        // The peak is 0.5 * 16000 = 8000, and 8000 / 32768 is 0.244. It must be the same at every
        // yaw.
        EXPECT_NEAR(ToneLevel(heard, 300, Ear::Left), 0.244, 0.01);
        EXPECT_NEAR(ToneLevel(heard, 300, Ear::Right), 0, 0.01);
        EXPECT_THAT(ToneLevel(heard, 1000, Ear::Left) + ToneLevel(heard, 1000, Ear::Right),
                    testing::DoubleNear(0.35, 0.25));
        return ToneLevel(heard, 1000, Ear::Left) / ToneLevel(heard, 1000, Ear::Right);
    };
    EXPECT_NEAR(hear(0), 1, 0.15);
    EXPECT_GT(hear(90), 1.5) << "After a turn to the right it is at the left ear";
    EXPECT_LT(hear(-90), 1 / 1.5);
}

}  // namespace
}  // namespace platform
