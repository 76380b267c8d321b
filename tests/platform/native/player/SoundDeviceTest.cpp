#include <climits>
#include <memory>
#include <vector>

#include <alsa/asoundlib.h>
#include <gmock/gmock.h>

#include "platform/native/player/sound/PcmDevice.h"
#include "platform/native/player/sound/SoundQueue.h"

namespace platform {
namespace {

constexpr std::size_t Channels = 2;

/// The sound device, driven as mpv drives it: it looks at the device's state, and recovers from an underrun, before
/// each write and each start. The app takes what it likes in between.
class PlayerSoundDevice : public testing::Test {
protected:
    PlayerSoundDevice() {
        PcmDevice::Declare();
        snd_pcm_t* opened = nullptr;
        EXPECT_EQ(snd_pcm_open(&opened, "zorvix", SND_PCM_STREAM_PLAYBACK, 0), 0);
        _pcm.reset(opened);

        snd_pcm_hw_params_t* hardware = nullptr;
        snd_pcm_hw_params_alloca(&hardware);
        snd_pcm_uframes_t bufferFrames = 7680;
        snd_pcm_uframes_t periodFrames = 960;
        snd_pcm_hw_params_any(_pcm.get(), hardware);
        snd_pcm_hw_params_set_access(_pcm.get(), hardware, SND_PCM_ACCESS_RW_INTERLEAVED);
        snd_pcm_hw_params_set_format(_pcm.get(), hardware, SND_PCM_FORMAT_FLOAT);
        snd_pcm_hw_params_set_channels(_pcm.get(), hardware, Channels);
        snd_pcm_hw_params_set_rate(_pcm.get(), hardware, 48000, 0);
        snd_pcm_hw_params_set_buffer_size_near(_pcm.get(), hardware, &bufferFrames);
        snd_pcm_hw_params_set_period_size_near(_pcm.get(), hardware, &periodFrames, nullptr);
        EXPECT_EQ(snd_pcm_hw_params(_pcm.get(), hardware), 0);

        snd_pcm_sw_params_t* software = nullptr;
        snd_pcm_sw_params_alloca(&software);
        snd_pcm_sw_params_current(_pcm.get(), software);
        snd_pcm_sw_params_set_start_threshold(_pcm.get(), software, INT_MAX);  // Started only when told.
        EXPECT_EQ(snd_pcm_sw_params(_pcm.get(), software), 0);
    }

    /// Whether mpv would take the device for one that plays.
    bool LooksPlaying() {
        snd_pcm_status_t* status = nullptr;
        snd_pcm_status_alloca(&status);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (snd_pcm_status(_pcm.get(), status) == 0 && snd_pcm_status_get_state(status) != SND_PCM_STATE_XRUN) {
                return snd_pcm_status_get_state(status) == SND_PCM_STATE_RUNNING;
            }
            snd_pcm_prepare(_pcm.get());
        }
        return false;
    }

    /// Writes the next frames of a count, as mpv does: after a look, whose verdict it has already acted on.
    bool Write(int frames) {
        LooksPlaying();
        return WriteAtOnce(frames);
    }

    /// Writes without that look. True when every frame went in.
    bool WriteAtOnce(int frames) {
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) samples.insert(samples.end(), Channels, static_cast<float>(_written++));
        return snd_pcm_writei(_pcm.get(), samples.data(), frames) == frames;
    }

    bool Start() {
        LooksPlaying();
        return snd_pcm_start(_pcm.get()) == 0;
    }

    /// Asks for more than there is, and keeps what came.
    void TakeAll() {
        std::vector<float> samples(Channels * 20000);
        const int frames = _queue.Pull(samples);
        _taken.insert(_taken.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(Channels) * frames);
    }

    std::size_t FramesTaken() const { return _taken.size() / Channels; }

    /// Every frame written was taken, once and in order.
    void ExpectAllTaken() const {
        ASSERT_EQ(_taken.size(), _written * Channels) << "samples";
        for (std::size_t frame = 0; frame < _written; ++frame) {
            for (std::size_t channel = 0; channel < Channels; ++channel) {
                ASSERT_EQ(_taken[frame * Channels + channel], static_cast<float>(frame)) << "at frame " << frame;
            }
        }
    }

private:
    const PlayerCallbacks _callbacks{.audioUpdate = [](auto, const auto&) { return true; },
                                     .spatialLatency = [] { return 0.0; }};
    SoundQueue _queue{_callbacks};
    PcmDevice _device{_queue};
    std::unique_ptr<snd_pcm_t, decltype(&snd_pcm_close)> _pcm{nullptr, snd_pcm_close};
    std::size_t _written = 0;  // Frames.
    std::vector<float> _taken;
};

TEST_F(PlayerSoundDevice, AWriteOnItsWayWhenTheAppRunsTheDeviceDryIsPlayedAndTheDeviceGoesOn) {
    ASSERT_TRUE(Write(960) && Start());

    // mpv has seen the device play, and the app takes everything before mpv writes again.
    ASSERT_TRUE(LooksPlaying());
    TakeAll();
    EXPECT_TRUE(WriteAtOnce(960));
    EXPECT_TRUE(LooksPlaying());

    // The same, where the app is done just before the look that precedes the write.
    TakeAll();
    EXPECT_TRUE(Write(960));
    TakeAll();

    ExpectAllTaken();
}

TEST_F(PlayerSoundDevice, ADeviceThatTheAppRunsDryLooksStoppedUntilItIsStartedAgain) {
    ASSERT_TRUE(Write(1920) && Start());
    TakeAll();
    EXPECT_FALSE(LooksPlaying());  // How mpv learns that its last sample has been taken.

    ASSERT_TRUE(Write(960));
    TakeAll();
    EXPECT_EQ(FramesTaken(), 1920) << "A device that has stopped takes nothing until it is started";
    EXPECT_TRUE(Start());
    EXPECT_TRUE(LooksPlaying());
    TakeAll();
    ExpectAllTaken();
}

}  // namespace
}  // namespace platform
