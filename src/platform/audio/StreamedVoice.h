#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <span>

#include "platform/audio/Mixer.h"

namespace platform {

/// A voice that plays mono samples as they arrive from the network, to both ears alike. It waits until a little is
/// buffered before it starts, and again after it ran dry, so that uneven arrival does not break the sound into clicks;
/// what piles up beyond a quarter of a second is dropped, oldest first, so the delay stays short.
///
/// It is in the mixer for as long as it lives. `Push` and the settings: any thread; the mixer renders it on the audio
/// thread.
class StreamedVoice final : private Voice {
public:
    static constexpr int StartSamples = audio::SampleRate * 3 / 50;  ///< 60 ms.
    static constexpr int MostSamples = audio::SampleRate / 4;

    StreamedVoice();
    ~StreamedVoice() override;
    StreamedVoice(const StreamedVoice&) = delete;
    StreamedVoice& operator=(const StreamedVoice&) = delete;

    void Push(std::span<const float> samples);

    /// 0 is silent; the samples are dropped, not stored, so unmuting plays what comes next.
    void SetVolume(float volume) { _volume = volume; }
    float Volume() const { return _volume; }

    /// Samples waiting to be played.
    std::size_t Buffered() const;

private:
    void Render(std::span<float> samples) override;

    std::atomic<float> _volume = 1;
    mutable std::mutex _lock;  // Guards the two below; held only to copy samples.
    std::deque<float> _samples;
    bool _isStarved = true;
};

}  // namespace platform
