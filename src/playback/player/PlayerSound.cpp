/*
 * Carries sound to the app's audio output along two paths. For plain sound, hook events from the
 * native player are queued to the main thread, which starts a silent clip, and the source's filter
 * then overwrites the silence with samples from the player or the AirPlay receiver. Spatial sound
 * is offered block by block to a decoder, which is turned by the head's rotation relative to the
 * picture. An atomic state says who feeds the filter, and the decoder pointer sits behind a lock
 * because one thread may swap it while another uses it.
 */
#include "playback/player/PlayerSound.h"

#include <limits>

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "pcserver/cast/AirPlayReceiver.h"
#include "platform/audio/AudioOutput.h"
#include "platform/headset/CameraRig.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {
namespace {

// Makes the first reset after an init count as a lone one: now minus this is infinite, never under
// the half second.
constexpr double LongAgo = -std::numeric_limits<double>::infinity();

// From six up, two of the channels are plain stereo: 6 is 4 first-order and 2 stereo, 8 is 6 and
// 2, 10 is 8 and 2.
ChannelMap ChannelMapFor(int channels) {
    switch (channels) {
        case 2: return ChannelMap::Mono;
        case 6: return ChannelMap::FirstOrderWithStereo;
        case 8: return ChannelMap::SixSpatialWithStereo;
        case 10: return ChannelMap::EightSpatialWithStereo;
        default: return ChannelMap::Unknown;
    }
}

/// The sound's front is the middle of the picture.
Quaternion WorldFromField(const VideoTextureManager& screen) {
    if (screen.CurTextureAngleType() == TextureAngleType::NoVR) return screen.CinemaMesh().Rotation();
    const bool restsTurned = VideoTextureManager::IsPartialSpheres(screen.CurTextureAngleType());
    // The extra turn stands on the right, so it is applied first, in the mesh's own frame, and the
    // mesh's rotation after it.
    return screen.VRMesh().Rotation() * Euler(0, restsTurned ? -90 : 0, 0);
}

}  // namespace

PlayerSound::PlayerSound(VideoPlayerCtrl& player)
    : _player(player), _mpvAudioSource(player.Object().Add<AudioSource>()) {
    _mpvAudioSource->loop = true;
    _mpvAudioSource->filter = std::bind_front(&PlayerSound::OnAudioFilterRead, this);
    AudioOutput::OnConfigurationChanged.Subscribe(this, &PlayerSound::OnAudioConfigurationChanged);
}

// The result matters for SPATIAL_HOOK_PLAY, where true means that the block was taken; the other
// events return false. Init and quit are queued because they touch the source, while a reset runs
// at once on the calling thread, as it touches atomics alone.
bool PlayerSound::AudioPlayEvent(ZorvixPlayerAudioEvent state, const AudioHookData& data) {
    UIThread* mainThread = UIThread::Singleton();
    if (!mainThread) return false;
    switch (state) {
        using enum ZorvixPlayerAudioEvent;
        case AUDIO_HOOK_INIT:
            mainThread->Enqueue(&PlayerSound::AudioListenInit, this, data.samplesCount, data.channelCount,
                                AudioPlayState::WAIT_MPV);
            break;
        case AUDIO_HOOK_RESET:
            if (!IsClosed() && _currentAudioState == AudioPlayState::WAIT_MPV) AudioListenReset();
            break;
        case AUDIO_HOOK_QUIT: mainThread->Enqueue(&PlayerSound::AudioListenDestroy, this); break;
        case SPATIAL_HOOK_INIT:
            // Stored before the decoder is published, so a push that finds the new decoder finds
            // its channel map too.
            _channelMap = ChannelMapFor(data.channelCount);
            SetDecoder(std::make_shared<SpatialDecoder>());
            break;
        case SPATIAL_HOOK_PLAY: return !IsClosed() && PushSpatial(data.samples);
        case SPATIAL_HOOK_QUIT:
            LogHelper::Info("VideoPlayerCtrl spatial sound stopped");
            SetDecoder(nullptr);
            break;
        default: break;  // The library's other states need nothing of the app.
    }
    return false;
}

double PlayerSound::SpatialLatency() const {
    const auto decoder = Decoder();
    return decoder ? decoder->OutputLatencyMs() : 0;
}

void PlayerSound::StartAirPlay() {
    AudioListenInit(audio::BlockFrames, audio::Channels, AudioPlayState::WAIT_AIRPLAY);
}

void PlayerSound::StopAirPlay() {
    // A stop that comes after the player has taken over the source must not silence the player.
    if (_currentAudioState == AudioPlayState::WAIT_AIRPLAY) AudioListenDestroy();
}

void PlayerSound::AudioDeviceInit() {
    ZorvixAudioDeviceInit(audio::BlockFrames, audio::Channels, FloatSampleFormat, audio::SampleRate);
}

void PlayerSound::FollowHead() {
    const VideoTextureManager* screen = VideoTextureManager::Singleton();
    if (!screen) return;
    const Quaternion worldFromHead = CameraRig::Current()->CenterEyeAnchor().Rotation();
    // Field from world times world from head gives field from head: with the picture turned by 30
    // degrees and the head by 50 about the same axis, the listener is turned by 20.
    SetListenerRotation(glm::inverse(WorldFromField(*screen)) * worldFromHead);
}

void PlayerSound::SetListenerRotation(const Quaternion& fieldFromHead) {
    if (const auto decoder = Decoder()) decoder->SetListenerRotation(fieldFromHead);
}

void PlayerSound::AudioListenInit(int frames, int channels, AudioPlayState feeder) {
    _audioMuteBufferLen = 0;
    _audioSeekFlag = false;
    _latestResetTime = LongAgo;
    const std::vector<float> silence(static_cast<std::size_t>(frames) * channels);
    _mpvAudioSource->clip = std::make_shared<AudioClip>(AudioClip{"MPVAudioClip", silence, channels});
    _mpvAudioSource->Play();
    // Stored last: after a close, the filter returns early until the clip and the counters are
    // ready.
    _currentAudioState = feeder;
}

// Mutes only when seeks follow each other within half a second. At 48000 frames a second, a first
// seek's reset mutes nothing, a second one 0.3 s later mutes 0.4 s (19200 frames), and a third
// during that mute sets it to 0.25 s (12000). A reset without a seek lifts the mute.
void PlayerSound::AudioListenReset() {
    if (!_audioSeekFlag.exchange(false)) {
        _audioMuteBufferLen = 0;
        return;
    }
    constexpr double QuickSuccession = 0.5;
    const double now = Clock::Now();
    if (now - _latestResetTime.exchange(now) < QuickSuccession) {
        _audioMuteBufferLen = static_cast<int>(audio::SampleRate * (_audioMuteBufferLen > 0 ? 0.25 : 0.4));
    }
}

void PlayerSound::AudioListenDestroy() {
    LogHelper::Info("VideoPlayerCtrl DestoryAudioListen");
    _mpvAudioSource->Stop();
    _mpvAudioSource->clip.reset();
    _currentAudioState = AudioPlayState::CLOSED;
}

void PlayerSound::OnAudioFilterRead(std::span<float> samples, int channels) {
    if (IsClosed()) return;
    if (_currentAudioState == AudioPlayState::WAIT_AIRPLAY) return AirPlayReceiver::AirPlayFillAudioBuffer(samples);
    if (_currentAudioState != AudioPlayState::WAIT_MPV || channels != audio::Channels) return;  // It writes stereo.

    const int frames = static_cast<int>(samples.size()) / channels;
    // Counted in frames, not floats. The call is made during a mute too, so the muted sound is
    // used up rather than heard late.
    const int written = ZorvixFillAudioArray(samples.data(), frames);
    if (written != frames && written != 0) {
        LogHelper::Warning("OnAudioFilterRead failed (numbers not equal). need data len = {}, write len = {}", frames,
                           written);
    }
    if (_audioMuteBufferLen > 0) {
        // Only frames really delivered count, so a player that has nothing to give doesn't use up
        // the mute. The count may pass below zero: 100 left and 1024 written gives -924, which
        // ends the mute with the next block.
        _audioMuteBufferLen -= written;
        std::ranges::fill(samples, 0.0F);
    } else {
        // Silences what the player left unfilled: with 600 of 1024 stereo frames written, from
        // float 1200 on.
        std::ranges::fill(samples.subspan(static_cast<std::size_t>(written) * channels), 0.0F);
    }
}

void PlayerSound::OnAudioConfigurationChanged() {
    if (IsClosed() || _currentAudioState != AudioPlayState::WAIT_MPV) return;
    ZorvixUpdateAduioSamplerate(audio::SampleRate);
    _mpvAudioSource->Play();
}

bool PlayerSound::IsClosed() const {
    return _player.CurrentState() == VideoplayerState::CLOSED;
}

// Hands out a shared copy, so the lock is held only briefly and the decoder outlives a swap for as
// long as the caller uses it.
std::shared_ptr<SpatialDecoder> PlayerSound::Decoder() const {
    const std::scoped_lock lock(_lock);
    return _decoder;
}

void PlayerSound::SetDecoder(std::shared_ptr<SpatialDecoder> decoder) {
    const std::scoped_lock lock(_lock);
    // The old decoder moves into the parameter, which outlives the lock, so its destructor doesn't
    // run while others wait.
    _decoder.swap(decoder);
}

bool PlayerSound::PushSpatial(std::span<const std::int16_t> samples) {
    const auto decoder = Decoder();
    // A block is taken whole or not at all. The room is compared with the number of samples across
    // all channels, not of frames.
    if (!decoder || samples.empty() || decoder->FreeSpace(_channelMap) < samples.size()) return false;
    decoder->Enqueue(samples, _channelMap);
    return true;
}

}  // namespace RidizuZO
