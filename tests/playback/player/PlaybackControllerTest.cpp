/*
 * Loads records through the interface, waits for the player's state to change and checks what
 * comes of it: the position that is stored, the tip that is shown, the spatial sound and the delay
 * of the audio. Record makes the record for a file, while Is, Shows and AudioDelay read the
 * player, so that a test can poll them with Until. A load or a seek takes effect some frames after
 * the call, so a test waits for it before going on. Two tests set the player's state by hand where
 * the state itself is the condition.
 */
#include <gmock/gmock.h>

#include "controls/transport/PlayLoadingImage.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/CastRecords.h"
#include "media/records/LocalRecords.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "support/AppRig.h"
#include "support/SoundServer.h"

namespace RidizuZO {
namespace {

using namespace test;

// Asks for the singleton at each call, so no test holds on to a player from an earlier run of the
// app.
VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

bool Is(VideoplayerState state) {
    return Player().CurrentState() == state;
}

/// Playing, and with its size known: before that, a stop keeps the place that was stored.
bool Shows() {
    return Is(VideoplayerState::PLAYING) && Player().Width() > 0 && Player().Height() > 0;
}

/// The player's delay of the sound, in seconds.
double AudioDelay() {
    const char* text = nullptr;
    // A failed read and a null text both give -1, which no test expects as a delay, so a missing
    // property cannot pass for a delay of 0.
    if (ZorvixPlayerGetProperty("audio-delay", static_cast<int>(PropertyFormat::Text), &text) != 0) return -1;
    return text == nullptr ? -1 : std::stod(text);
}

class PlaybackController : public testing::Test {
protected:
    PlaybackController() {
        // These preferences must be in place before the app starts. A test that sets a beforeStart
        // of its own replaces this one and so has to call it, as the Bluetooth test does.
        rig.beforeStart = [] {
            PlayerPrefsSetting::SetNewFeaturesFlag(HelperScript::GetVersion());
            PlayerPrefsSetting::SetControllerTutorialShow();
        };
    }

    // Makes a new record at each call, so the object brings no position or length from an earlier
    // load of the same file. Type 2 is the flat layout.
    std::shared_ptr<LocalVideoFileInfo> Record(const std::filesystem::path& file) const {
        auto video = std::make_shared<LocalVideoFileInfo>();
        video->PathOrUrl = file;
        video->SetFileName(file.filename());
        video->UserSetType = 2;
        return video;
    }

    AppRig rig;
};

TEST_F(PlaybackController, APositionIsKeptOnlyAwayFromBothEnds) {
    const auto clip = Ffmpeg("-f lavfi -i testsrc2=s=160x90:r=2:d=120 -q:v 8 -c:v mpeg4", rig.Storage() / "clip.mp4");
    rig.Run([&](App& app) {
        // Of 120 seconds, 20 is too near the start and 95, with 25 left, too near the end, so both
        // save 0; 40 lies between and is kept.
        struct Case {
            int storedDuration;
            double seekTo;
            int saved;
        };
        // A stored length of 0 is one that the library has not measured yet.
        for (const auto [storedDuration, seekTo, saved] :
             {Case{120, 20, 0}, {120, 40, 40}, {120, 95, 0}, {0, 40, 40}}) {
            const auto video = Record(clip);
            InterfaceAnimation::Singleton()->Load(video, false);
            ASSERT_TRUE(app.Until(Shows));
            Player().Seek(seekTo);
            // The seek lands some frames later, and a stop before that would save the old place.
            ASSERT_TRUE(app.Until([&] { return std::abs(Player().CurrentPosition() - seekTo) < 1; })) << seekTo;
            // Written only now, after the load, so that the stop meets exactly this stored length.
            // When it is 0, the position has to be judged by the player's own 120 seconds for the
            // 40 to be kept.
            video->Duration = storedDuration;
            Player().Stop();
            EXPECT_EQ(video->LastProgressTime, saved) << storedDuration << " " << seekTo;
            EXPECT_EQ(video->Duration, 120) << "the player's own duration is kept";
            // The next round loads the same clip again, so this one has to be closed completely
            // first.
            ASSERT_TRUE(app.Until([] { return Is(VideoplayerState::CLOSED); }));
        }
    });
}

TEST_F(PlaybackController, QuittingDuringPlaybackKeepsThePosition) {
    const auto clip = Ffmpeg("-f lavfi -i testsrc2=s=160x90:r=2:d=120 -q:v 8 -c:v mpeg4", rig.Storage() / "clip.mp4");
    rig.RunToQuit([&](App& app) {
        InterfaceAnimation::Singleton()->Load(Record(clip), false);
        ASSERT_TRUE(app.Until(Shows));
        Player().Seek(60);
        ASSERT_TRUE(app.Until([] { return std::abs(Player().CurrentPosition() - 60) < 1; }));
        // No stop is called before this: quitting has to store the position by itself.
        app.Quit();
    });
    // The app has ended by now, so the answer comes from the database file and not from a record
    // in memory. The sqlite3 tool ends its answer with a line break, hence the one after 60.
    const std::string query = "SELECT LastProgressTime FROM VideosDataTable WHERE Url = '" + clip.string() + "'";
    EXPECT_EQ(Shell("sqlite3 " + Quote((rig.Data() / "DBTest").string()) + " " + Quote(query)), "60\n");
}

TEST_F(PlaybackController, AFileThatFailsWhileLoadingGivesOneTipAndAPanelThatWorks) {
    // Equal bytes hold no video, so this file exists but cannot be opened, while gone.mp4 is never
    // written. The two names thus take two different ways to fail.
    WriteFile(rig.Storage() / "noise.mp4", std::string(5000, '\x9c'));
    const auto clip = Ffmpeg("-f lavfi -i testsrc2=s=160x90:r=2:d=60 -q:v 8 -c:v mpeg4", rig.Storage() / "clip.mp4");
    rig.Run([&](App& app) {
        for (const char* name : {"noise.mp4", "gone.mp4"}) {
            InterfaceAnimation::Singleton()->Load(Record(rig.Storage() / name), false);
            // A failed load ends in READY. The loading image, the panel and the tip are looked at
            // only after that, when the failure has been dealt with.
            ASSERT_TRUE(app.Until([] { return Is(VideoplayerState::READY); })) << name;
            EXPECT_FALSE(PlayLoadingImage::Singleton()->IsShowingLoadingImage()) << name;
            EXPECT_TRUE(InterfaceAnimation::Singleton()->IsPlayUIShow()) << name;
            const bool isGone = std::string_view(name) == "gone.mp4";
            EXPECT_EQ(TipsManager::Singleton()->ShownText(),
                      isGone ? "This file no longer exists" : "This video can’t be played");
            Player().Stop();
        }
        // Loaded in the same run, after both failures, to show that they left nothing behind that
        // blocks the player.
        InterfaceAnimation::Singleton()->Load(Record(clip), false);
        EXPECT_TRUE(app.Until([] { return Is(VideoplayerState::PLAYING); })) << "the next file plays";
    });
}

TEST_F(PlaybackController, ACastThatNamesAnythingButAStreamIsRefused) {
    // The clip itself can be played, so a refusal is down to the address and not to the file.
    const auto clip = Ffmpeg("-f lavfi -i testsrc2=s=160x90:r=2:d=60 -q:v 8 -c:v mpeg4", rig.Storage() / "clip.mp4");
    rig.Run([&](App& app) {
        // Anyone on the network may cast; the library would as readily open a file of ours or make a picture itself.
        for (const std::string& address :
             {clip.string(), "FILE://" + clip.string(), std::string("av://lavfi:testsrc2")}) {
            auto cast = std::make_shared<DlnaCastVideoFileInfo>();
            cast->PathOrUrl = address;
            cast->SetFileName("clip.mp4");
            cast->UserSetType = 2;
            // The round before may have left READY behind, which would satisfy the wait below
            // before this load has done anything.
            Player().SetCurrentState(VideoplayerState::CLOSED);
            InterfaceAnimation::Singleton()->Load(cast, false);
            ASSERT_TRUE(app.Until([] { return Is(VideoplayerState::READY); })) << address;
            EXPECT_EQ(TipsManager::Singleton()->ShownText(), "This video can’t be played") << address;
            // Until gives false when its three seconds run out, so this also catches playback that
            // would start late, after the tip.
            EXPECT_FALSE(app.Until([] { return Is(VideoplayerState::PLAYING); }, std::chrono::seconds(3))) << address;
            Player().Stop();
        }
    });
}

TEST_F(PlaybackController, SpatialSoundIsTakenOnlyWhileAFilePlaysAndInALayoutThatIsKnown) {
    rig.Run([](App& /*app*/) {
        // A sound object of the test's own, fed by hand with the library's events: init before
        // play, and quit to end. No file is opened; the player's state is set directly.
        PlayerSound sound(Player());
        const auto init = [&](int channels) {
            sound.AudioPlayEvent(ZorvixPlayerAudioEvent::SPATIAL_HOOK_INIT,
                                 {.channelCount = channels, .frequency = 48000});
        };
        const auto push = [&](int channels) {
            // The count covers the values of all channels together: 6 channels of 100 make 600.
            const std::vector<std::int16_t> samples(static_cast<std::size_t>(channels) * 100, 1000);
            return sound.AudioPlayEvent(ZorvixPlayerAudioEvent::SPATIAL_HOOK_PLAY,
                                        {.samples = samples, .samplesCount = static_cast<int>(samples.size())});
        };
        EXPECT_EQ(sound.SpatialLatency(), 0) << "nothing plays spatial sound yet";
        init(6);
        EXPECT_GT(sound.SpatialLatency(), 0);
        EXPECT_FALSE(push(6)) << "while the player is closed";
        Player().SetCurrentState(VideoplayerState::PLAYING);
        EXPECT_TRUE(push(6));
        EXPECT_FALSE(sound.AudioPlayEvent(ZorvixPlayerAudioEvent::SPATIAL_HOOK_PLAY, {})) << "no samples";
        sound.AudioPlayEvent(ZorvixPlayerAudioEvent::SPATIAL_HOOK_QUIT, {});
        EXPECT_EQ(sound.SpatialLatency(), 0);
        // The player still counts as playing, so the refusal below comes from the number of
        // channels.
        init(5);
        EXPECT_FALSE(push(5)) << "five channels are no layout that it knows";
        // No file was opened, so the state set by hand is taken back before the app shuts down.
        Player().SetCurrentState(VideoplayerState::CLOSED);
    });
}

TEST_F(PlaybackController, TheBluetoothDelayAppliesWhileTheDesktopPlaysThroughABluetoothDevice) {
    if (!PrivateSoundServer::IsInstalled()) GTEST_SKIP() << "no sound server is installed";
    PrivateSoundServer server;
    server.Start();
    server.SetDefaultOutput("headset");
    // Set before Run, because a sound client looks up its server in this variable when it
    // connects.
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    // The fixture's step is captured before it is replaced, and runs first. The delay is stored in
    // milliseconds: 250 comes back from the player as 0.25 seconds.
    rig.beforeStart = [before = rig.beforeStart] {
        before();
        PlayerPrefsSetting::SetBlueToothAudioDelay(250);
    };
    rig.Run([&](App& app) {
        // The headset is already the output at the start, so the delay must apply without any
        // event from the plugin.
        EXPECT_TRUE(app.Until([] { return std::abs(AudioDelay() - 0.25) < 1e-6; })) << AudioDelay();

        struct Case {
            const char* state;
            double delay;
        };
        // Only the word in capitals counts as a connection: in small letters it gives 0, although
        // the headset is still the output.
        for (const auto [state, delay] : {Case{"connected", 0}, {"CONNECTED", 0.25}, {"DISCONNECTED", 0}}) {
            Player().AndroidPlugin_OnBluetoothStateChanged(state);
            EXPECT_NEAR(AudioDelay(), delay, 1e-6) << state;
        }

        // With the speakers as output the delay has to come back to 0, even though the plugin
        // reports a connection. That takes a while to arrive, so the check waits instead of
        // reading once.
        server.SetDefaultOutput("speakers");
        Player().AndroidPlugin_OnBluetoothStateChanged("CONNECTED");
        server.SetDefaultOutput("speakers");
        EXPECT_TRUE(app.Until([] { return std::abs(AudioDelay()) < 1e-6; })) << "back to the speakers";
    });
    // The environment belongs to the whole process, and later tests must not look for a server
    // that ends with this one.
    unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace RidizuZO
