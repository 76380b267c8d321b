/*
 * Sends tones through the Opus coder and decoder, through a streamed voice that plays in the
 * shared mixer, and through a microphone that reads a file, then measures how much of the tone is
 * left. The voice paths work on mono samples while the measure takes stereo, so mono results are
 * doubled first.
 */
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "platform/audio/Microphone.h"
#include "platform/audio/OpusCodec.h"
#include "platform/audio/StreamedVoice.h"
#include "support/Files.h"
#include "support/Sound.h"

namespace platform {
namespace {

using test::ToneLevel;

std::vector<float> Tone(double hertz, double seconds, float amplitude = 0.5F) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * audio::SampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            amplitude *
            static_cast<float>(std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / audio::SampleRate));
    }
    return samples;
}

std::vector<float> Stereo(std::span<const float> mono) {
    std::vector<float> stereo;
    for (const float sample : mono) stereo.insert(stereo.end(), {sample, sample});
    return stereo;
}

// Takes this much sound out of the mixer, so it also drains a voice that is playing.
std::vector<float> Mix(double seconds) {
    std::vector<float> samples(2 * static_cast<std::size_t>(seconds * audio::SampleRate));
    Mixer::Shared().Mix(samples);
    return samples;
}

/// Codes and decodes a sound frame by frame.
std::vector<float> RoundTrip(std::span<const float> sound, std::size_t* packetBytes = nullptr) {
    VoiceEncoder encoder;
    VoiceDecoder decoder;
    std::vector<float> decoded;
    // A rest shorter than one frame is dropped, so the result is as long as the input only when
    // that is a whole number of frames. The decoder adds to the end of its output, and the byte
    // count is added to what the caller passed.
    for (std::size_t at = 0; at + opus::FrameSamples <= sound.size(); at += opus::FrameSamples) {
        const auto packet = encoder.Encode(sound.subspan(at, opus::FrameSamples));
        if (packetBytes) *packetBytes += packet.size();
        EXPECT_TRUE(decoder.Decode(packet, decoded));
    }
    return decoded;
}

TEST(VoiceCoding, ASpokenToneKeepsItsPitchAndLoudnessAtAFewKilobitsASecond) {
    const auto tone = Tone(440, 1);
    std::size_t bytes = 0;
    const auto decoded = RoundTrip(tone, &bytes);
    ASSERT_EQ(decoded.size(), tone.size());
    // The coder's delay and warm-up are in the first tenth of a second.
    const auto settled = Stereo(std::span(decoded).subspan(audio::SampleRate / 10));
    EXPECT_NEAR(ToneLevel(settled, 440), 0.5, 0.1);
    // 1320 Hz is the third harmonic of 440, where a distorted tone would show.
    EXPECT_LT(ToneLevel(settled, 1320), 0.05);
    // The tone lasts one second, so its bits are also its bits per second: the packets together
    // must stay under 4000 bytes.
    EXPECT_LT(bytes * 8, 32000U);
}

TEST(VoiceCoding, AForgedOrBrokenPacketIsRefusedAndTheNextGoodOneStillDecodes) {
    VoiceEncoder encoder;
    VoiceDecoder decoder;
    const auto tone = Tone(300, 0.02);
    const auto good = encoder.Encode(tone);

    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(3000);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    // A code of 3 with 63 frames claims far more than one packet may hold.
    const std::vector<std::vector<std::uint8_t>> bad = {{}, {0xFF, 0xFF}, {0x03 | 0xF8, 0x3F}, noise};
    std::vector<float> samples;
    for (const auto& packet : bad) {
        EXPECT_FALSE(decoder.Decode(packet, samples)) << packet.size();
        // A refused packet must leave the output as it was, with no part of a frame added.
        EXPECT_THAT(samples, testing::IsEmpty());
    }
    // The same decoder has just refused four packets, so this shows that they did not upset its
    // state.
    EXPECT_TRUE(decoder.Decode(good, samples));
    EXPECT_EQ(samples.size(), opus::FrameSamples);
    // Concealing a lost packet adds one frame of its own, which makes two in all.
    decoder.Conceal(samples);
    EXPECT_EQ(samples.size(), 2 * opus::FrameSamples);
    EXPECT_THROW(encoder.Encode(std::span(tone).first(100)), std::invalid_argument);
}

TEST(VoiceCoding, AStreamedVoiceWaitsForABufferDropsWhatPilesUpAndIsSilentWhenMuted) {
    StreamedVoice voice;
    voice.Push(Tone(500, 0.04));
    EXPECT_THAT(Mix(0.02), testing::Each(0)) << "it starts only with 60 ms in hand";
    voice.Push(Tone(500, 0.04));
    // 40 ms and 40 ms make 80, past the 60 that it waits for, so 50 ms come out at full level.
    EXPECT_NEAR(ToneLevel(Mix(0.05), 500), 0.5, 0.05);
    Mix(0.1);  // Runs dry, and waits again.
    voice.Push(Tone(500, 0.02));
    EXPECT_THAT(Mix(0.02), testing::Each(0));

    voice.Push(Tone(500, 1));
    // A whole second is more than the voice keeps, so the count stops at its cap.
    EXPECT_EQ(voice.Buffered(), static_cast<std::size_t>(StreamedVoice::MostSamples));
    voice.SetVolume(0);
    EXPECT_THAT(Mix(0.1), testing::Each(0));
    voice.Push(Tone(500, 0.1));
    // If muting only silenced the output, taking 100 ms out and pushing 100 ms in would bring the
    // count back to the cap; here it must stay below.
    EXPECT_LT(voice.Buffered(), static_cast<std::size_t>(StreamedVoice::MostSamples));
}

TEST(Microphone, AFileStandsInForTheDeviceInRealTimeAndOverAgain) {
    const test::TempFolder folder;
    // A short stereo file at another rate: it must come out mono at ours, and loop.
    const auto file = test::Ffmpeg(
        "-f lavfi -i sine=frequency=600:sample_rate=44100:duration=0.25 -af 'pan=stereo|c0=c0|c1=c0' -c:a pcm_s16le",
        folder / "tone.wav");
    Microphone microphone(file);
    ASSERT_TRUE(microphone.IsOpen());
    std::vector<float> heard;
    // Each read adds to what was heard before. A full second from a file of 0.25 s takes four
    // passes through it, so this also waits for the loop.
    ASSERT_TRUE(test::Eventually([&] {
        microphone.Read(heard);
        return heard.size() >= audio::SampleRate;
    }));
    EXPECT_LT(heard.size(), 3U * audio::SampleRate) << "it comes no faster than it plays";
    // FFmpeg's sine source has an amplitude of one eighth. The loop's seam is left out of the measure.
    EXPECT_NEAR(ToneLevel(Stereo(std::span(heard).first(audio::SampleRate / 5)), 600), 0.125, 0.01);
}

TEST(Microphone, ASoundFileInAnotherFormatIsRefused) {
    const test::TempFolder folder;
    test::WriteFile(folder / "text.wav", "not a sound");
    const auto eightBit = test::Ffmpeg("-f lavfi -i sine=duration=0.1 -c:a pcm_u8", folder / "eight.wav");
    // Two of these have the right ending but the wrong content: one is no sound at all, the other
    // has 8-bit samples.
    for (const auto& file : {folder / "missing.wav", folder / "text.wav", eightBit}) {
        EXPECT_THROW(ReadWavMono(file), std::runtime_error) << file;
    }
    const auto floats =
        test::Ffmpeg("-f lavfi -i sine=frequency=1000:duration=0.5 -ar 48000 -c:a pcm_f32le", folder / "float.wav");
    const auto samples = ReadWavMono(floats);
    // Half a second of sound must give half a second of samples, one for each frame.
    EXPECT_EQ(samples.size(), audio::SampleRate / 2);
    EXPECT_NEAR(ToneLevel(Stereo(samples), 1000), 0.125, 0.01);
}

}  // namespace
}  // namespace platform
