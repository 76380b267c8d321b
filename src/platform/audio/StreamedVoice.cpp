/*
 * Producers append mono samples to a locked queue, and the mixer's callback drains it, adding each
 * one to every channel of the output. A starved flag paces this: running dry sets it, and
 * rendering then adds nothing until enough has gathered. The volume is atomic and read outside the
 * lock.
 */
#include "platform/audio/StreamedVoice.h"

namespace platform {

StreamedVoice::StreamedVoice() {
    Mixer::Shared().Add(*this);
}

StreamedVoice::~StreamedVoice() {
    Mixer::Shared().Remove(*this);
}

void StreamedVoice::Push(std::span<const float> samples) {
    if (_volume <= 0) return;
    const std::scoped_lock hold(_lock);
    _samples.insert(_samples.end(), samples.begin(), samples.end());
    if (_samples.size() > MostSamples) {
        _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(_samples.size() - MostSamples));
    }
}

std::size_t StreamedVoice::Buffered() const {
    const std::scoped_lock hold(_lock);
    return _samples.size();
}

void StreamedVoice::Render(std::span<float> samples) {
    const float volume = _volume;
    const std::scoped_lock hold(_lock);
    if (_isStarved && _samples.size() < StartSamples) return;
    _isStarved = false;
    std::size_t at = 0;
    for (; at + 1 < samples.size() && !_samples.empty(); at += audio::Channels) {
        const float sample = _samples.front() * volume;
        _samples.pop_front();
        for (int channel = 0; channel < audio::Channels; ++channel) samples[at + channel] += sample;
    }
    // Set only if the queue ran out before the block was full; emptying exactly at its end does
    // not count yet.
    if (at < samples.size()) _isStarved = true;
}

}  // namespace platform
