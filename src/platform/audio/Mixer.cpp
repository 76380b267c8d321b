/*
 * Sums the voices block by block, applies the output level and copies the result to the taps. One
 * lock covers the whole mix, so adding or removing a voice or a tap waits for the block in
 * progress; the level is atomic and needs no lock. Taps therefore hear the sound after level and
 * clipping.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/Console.h"

namespace platform {

Mixer& Mixer::Shared() {
    static Mixer& mixer = *std::make_unique<Mixer>().release();
    return mixer;
}

void Mixer::Add(Voice& voice) {
    const std::scoped_lock lock(_lock);
    if (std::ranges::find(_voices, &voice) == _voices.end()) _voices.push_back(&voice);
}

void Mixer::Remove(Voice& voice) {
    const std::scoped_lock lock(_lock);
    std::erase(_voices, &voice);
}

void Mixer::SetLevel(int level) {
    _level = std::clamp(level, 0, audio::MaxLevel);
}

void Mixer::Mix(std::span<float> samples) {
    const std::scoped_lock lock(_lock);
    std::ranges::fill(samples, 0.0F);
    for (Voice* voice : _voices) {
        _voiceSamples.assign(samples.size(), 0.0F);
        console::Guard([&] { voice->Render(_voiceSamples); });
        std::ranges::transform(samples, _voiceSamples, samples.begin(), std::plus());
    }
    ApplyLevel(samples);
    for (std::vector<float>* tap : _taps) tap->insert(tap->end(), samples.begin(), samples.end());
}

void Mixer::ApplyLevel(std::span<float> samples) {
    // Squaring makes the steps sound about even, and gliding to a new gain over the block avoids a click.
    const float share = static_cast<float>(_level) / audio::MaxLevel;
    // Level 5 of 15 gives a share of 1/3 and a gain of 1/9. The glide ends one step short of the
    // new gain, and the next block starts exactly on it.
    const float from = std::exchange(_gain, share * share);
    const float step = (_gain - from) / static_cast<float>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::clamp(samples[i] * (from + step * static_cast<float>(i)), -1.0F, 1.0F);
    }
}

AudioTap::AudioTap() {
    const std::scoped_lock lock(Mixer::Shared()._lock);
    Mixer::Shared()._taps.push_back(&_samples);
}

AudioTap::~AudioTap() {
    // The mixer holds a plain pointer to `_samples`, so it has to be taken out before the vector
    // is destroyed.
    const std::scoped_lock lock(Mixer::Shared()._lock);
    std::erase(Mixer::Shared()._taps, &_samples);
}

std::vector<float> AudioTap::Take() {
    const std::scoped_lock lock(Mixer::Shared()._lock);
    return std::exchange(_samples, {});
}

double AudioTap::Seconds() const {
    const std::scoped_lock lock(Mixer::Shared()._lock);
    return static_cast<double>(_samples.size()) / (audio::SampleRate * audio::Channels);
}

}  // namespace platform
