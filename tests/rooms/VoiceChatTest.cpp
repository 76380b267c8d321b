/*
 * Loops one voice chat back on itself: a tone file stands for the microphone, each packet that
 * player 100 sends is handed to player 200, and the mixer's output is tapped to measure how loud
 * the tone comes out. The tests mute either end, or feed silence and garbage, and check speaking
 * states, packet counts and loudness.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/audio/Mixer.h"
#include "platform/scene/SceneObject.h"
#include "rooms/voice/VoiceComms.h"
#include "support/Files.h"
#include "support/Sound.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

/// One headset's voice chat, whose microphone is a tone and whose packets come back as another member's voice.
class VoiceChat : public testing::Test {
protected:
    VoiceChat() {
        test::Ffmpeg("-f lavfi -i sine=frequency=700:duration=2 -ar 48000 -c:a pcm_s16le", tone);
        setenv("ZORVIX_MICROPHONE", tone.c_str(), 1);
        // Set before transmitting starts, because the callback below dereferences `remote`.
        remote = comms.AddPlayer("200", false);
        local = comms.AddPlayer("100", true);
        comms.StartTransmitting("100", [this](std::vector<std::uint8_t> packet) {
            ++sent;
            remote->Receive(packet);
        });
    }

    ~VoiceChat() override {
        unsetenv("ZORVIX_MICROPHONE");
        comms.Object().Destroy();
        stage.Step();
    }

    /// How loud the tone is in what the mixer put out over the next half second.
    double HeardLevel() {
        // Drops the sound gathered before the call, so that the level covers only what follows it.
        tap.Take();
        EXPECT_TRUE(stage.Until([&] { return tap.Seconds() >= 0.5; }));
        return test::ToneLevel(tap.Take(), 700);
    }

    test::TempFolder folder;
    std::filesystem::path tone = folder / "tone.wav";
    test::Stage stage;
    platform::AudioTap tap;
    VoiceComms& comms = platform::SceneObject::Create("Voice").Add<VoiceComms>();
    std::shared_ptr<VoicePlayer> remote, local;
    int sent = 0;
};

TEST_F(VoiceChat, WhatOneMemberSaysIsHeardUntilTheListenerMutesThem) {
    int started = 0;
    remote->OnStartedSpeaking.Subscribe(&comms, [&] { ++started; });
    ASSERT_TRUE(stage.Until([&] { return remote->IsSpeaking() && local->IsSpeaking(); }));
    EXPECT_EQ(started, 1);
    // FFmpeg's tone has an amplitude of one eighth, and the voice goes to both ears unchanged.
    EXPECT_NEAR(HeardLevel(), 0.125, 0.03);

    remote->SetMutedLocally(true);
    stage.Advance(0);
    EXPECT_LT(HeardLevel(), 0.005);
    EXPECT_TRUE(remote->IsMutedLocally());
    EXPECT_TRUE(comms.FindPlayer("200") == remote);

    remote->SetMutedLocally(false);
    // A looser bound than the 0.125 above: the half second opens right at the unmuting, with no
    // advance between.
    EXPECT_GT(HeardLevel(), 0.08);
}

TEST_F(VoiceChat, AMutedMicrophoneSendsNothingAndTheMemberStopsSpeakingForOthers) {
    ASSERT_TRUE(stage.Until([&] { return remote->IsSpeaking(); }));
    int stopped = 0;
    remote->OnStoppedSpeaking.Subscribe(&comms, [&] { ++stopped; });
    comms.SetMicMuted(true);
    // The own player falls silent at once, with no frame run; the remote one only after frames
    // without packets.
    EXPECT_FALSE(local->IsSpeaking());
    const int before = sent;
    ASSERT_TRUE(stage.Until([&] { return !remote->IsSpeaking(); }));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(sent, before);
    EXPECT_LT(HeardLevel(), 0.005);
}

TEST_F(VoiceChat, SilenceSendsNothingAndGarbageFromThePeerIsDropped) {
    comms.StopTransmitting();
    const std::filesystem::path quiet = folder / "quiet.wav";
    test::Ffmpeg("-f lavfi -i anullsrc=r=48000:cl=mono -t 1 -c:a pcm_s16le", quiet);
    setenv("ZORVIX_MICROPHONE", quiet.c_str(), 1);
    // This callback counts but does not loop back, so `remote` gets nothing but the garbage below.
    // `sent` is never reset: 0 also means that nothing went out before the stop.
    comms.StartTransmitting("100", [this](std::vector<std::uint8_t>) { ++sent; });
    stage.Advance(0);
    // The tap serves as the clock: half a second of mixer output has passed with the quiet
    // microphone open.
    ASSERT_TRUE(stage.Until([&] { return tap.Seconds() >= 0.5; }));
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(local->IsSpeaking());

    const std::vector<std::uint8_t> garbage(900, 0xFF);
    remote->Receive(garbage);
    // An empty packet counts as refused too, which makes two with the 900 bytes before it.
    remote->Receive({});
    EXPECT_EQ(remote->PacketsRefused(), 2);
    EXPECT_FALSE(remote->IsSpeaking());
}

}  // namespace
}  // namespace RidizuZO
