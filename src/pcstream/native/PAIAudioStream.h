#pragma once

#include <atomic>
#include <memory>
#include <span>

#include "pcstream/native/PAIJitterBuffer.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace RidizuZO {

/// The PC's sound on its way to the engine: a jitter buffer, and an audio source that plays a silent looping clip
/// whose samples the engine's audio filter replaces with what the buffer gives.
///
/// `Start`, `Stop` and the volume are the main thread's. `AddBuffer` is the library's thread's; `Pop` the audio
/// thread's. `_started` is atomic; the buffer locks itself.
class PAIAudioStream {
public:
    PAIAudioStream(int sample_rate, platform::AudioSource& source);

    void AddBuffer(std::span<const std::uint8_t> data);
    PAIJitterBuffer::Read Pop(int size) { return _buffer.Pop3(size); }

    void Start();
    /// Also empties the buffer, so that a new session waits for its sound again.
    void Stop();
    void SetVolume(int volume);
    int GetVolume() const { return _volume; }
    bool IsStarted() const { return _started; }

private:
    platform::Ref<platform::AudioSource> _source;
    PAIJitterBuffer _buffer{10, false};
    std::atomic<bool> _started = false;
    int _volume = -1;
};

}  // namespace RidizuZO
