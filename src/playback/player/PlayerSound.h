#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>

#include "foundation/Prelude.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialDecoder.h"
#include "platform/native/player/PlayerTypes.h"

namespace RidizuZO {

class VideoPlayerCtrl;

/// Makes the native player heard. Plain sound is pulled by the filter of a source that loops silence; ambisonic sound
/// is pushed into a spatial decoder. Main thread, unless noted.
class PlayerSound : public Trackable {
public:
    /// Who feeds the filter.
    enum class AudioPlayState { WAIT_AIRPLAY = 0, WAIT_MPV = 1, CLOSED = 3 };

    /// Adds the source to the player's object.
    explicit PlayerSound(VideoPlayerCtrl& player);

    /// The native player's two callbacks, on its threads.
    bool AudioPlayEvent(ZorvixPlayerAudioEvent state, const AudioHookData& data);
    double SpatialLatency() const;

    /// Seeks in quick succession, as in a drag, are muted: all that would be heard is snatches.
    void NoteSeek() { _audioSeekFlag = true; }

    /// A mirrored screen's sound comes from its receiver, not from the player.
    void StartAirPlay();
    void StopAirPlay();

    /// Stops the source. When this returns, nothing is pulling.
    void AudioListenDestroy();

    /// Tells the native player how the app pulls, before each load.
    static void AudioDeviceInit();

    /// Once a frame: keeps ambisonic sound in line with the picture.
    void FollowHead();
    /// Any thread: also the native player's, were it to follow the head itself.
    void SetListenerRotation(const Quaternion& fieldFromHead);

private:
    void AudioListenInit(int frames, int channels, AudioPlayState feeder);
    void AudioListenReset();
    void OnAudioFilterRead(std::span<float> samples, int channels);
    void OnAudioConfigurationChanged();

    bool IsClosed() const;
    std::shared_ptr<SpatialDecoder> Decoder() const;
    void SetDecoder(std::shared_ptr<SpatialDecoder> decoder);
    bool PushSpatial(std::span<const std::int16_t> samples);

    VideoPlayerCtrl& _player;
    Ref<AudioSource> _mpvAudioSource;
    std::atomic<AudioPlayState> _currentAudioState = AudioPlayState::CLOSED;
    std::atomic<bool> _audioSeekFlag = false;
    std::atomic<int> _audioMuteBufferLen = 0;  // Frames.
    std::atomic<double> _latestResetTime = 0;
    std::atomic<ChannelMap> _channelMap = ChannelMap::Invalid;

    mutable std::mutex _lock;
    std::shared_ptr<SpatialDecoder> _decoder;  // Guarded by _lock.
};

}  // namespace RidizuZO
