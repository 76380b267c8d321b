/*
 * Admits received sound to the jitter buffer only between Start and Stop, while a looping clip
 * keeps the engine's audio source playing.
 */
#include "pcstream/native/PAIAudioStream.h"

#include "foundation/LogHelper.h"
#include "platform/audio/AudioSource.h"

namespace RidizuZO {

PAIAudioStream::PAIAudioStream(int sample_rate, platform::AudioSource& source) : _source(source) {
    constexpr int DurationMs = 10;
    auto clip = std::make_shared<platform::AudioClip>();
    clip->channels = 2;
    // Multiplying before dividing keeps the integer result exact: at 48000 Hz, 10 * 48000 * 2 /
    // 1000 gives 960 floats, which is 480 for each of the two channels. All are zero, so the clip
    // itself is silent.
    clip->samples.assign(static_cast<std::size_t>(DurationMs * sample_rate * 2 / 1000), 0.0f);
    source.clip = std::move(clip);
    source.loop = true;
    source.pitch = 1;
    source.SetEnabled(true);
}

void PAIAudioStream::AddBuffer(std::span<const std::uint8_t> data) {
    if (!_started) return LogHelper::Warning("Please start audio, unable to set volume!");
    _buffer.Push(data);
}

void PAIAudioStream::Start() {
    if (_started) return LogHelper::Info("Repeat start audio!");
    if (_source) _source->Play();
    _started = true;
}

void PAIAudioStream::Stop() {
    if (!_started) return LogHelper::Info("Repeat stop audio!");
    _started = false;
    _buffer.Clear();
    if (_source) _source->Stop();
}

void PAIAudioStream::SetVolume(int volume) {
    if (!_started) return LogHelper::Info("Please start audio, unable to set volume!");
    _volume = volume;
}

}  // namespace RidizuZO
