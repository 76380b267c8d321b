/*
 * Resamples a clip to the mixer's rate while it is being pulled. Play copies the public settings
 * into a private playback and adds the source to the mixer, which then calls Render for each
 * block; Stop takes it out again. Removal waits for the mixer's lock, so Play never rewrites a
 * playback that is being rendered.
 */
#include "platform/audio/AudioSource.h"

#include <cassert>
#include <cmath>

namespace platform {
namespace {

/// One channel of a clip, between two of its frames.
float Interpolate(const AudioClip& clip, double position, int channel, bool loops) {
    const auto at = [&](std::size_t frame) {
        if (frame >= clip.Frames() && !loops) return 0.0F;
        return clip.samples[frame % clip.Frames() * clip.channels + channel % clip.channels];
    };
    const auto frame = static_cast<std::size_t>(position);
    return std::lerp(at(frame), at(frame + 1), static_cast<float>(position - static_cast<double>(frame)));
}

}  // namespace

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::Play() {
    assert(pitch > 0);
    Stop();
    if (!clip || clip->Frames() == 0) return;
    // A clip of 24,000 Hz at pitch 2 has a step of 2 * 24,000 / 48,000 = 1.
    _playback = {clip, filter, volume, loop, double{pitch} * clip->sampleRate / audio::SampleRate};
    _isPlaying = true;
    Mixer::Shared().Add(*this);
}

void AudioSource::Stop() {
    Mixer::Shared().Remove(*this);
    _isPlaying = false;
}

void AudioSource::Render(std::span<float> samples) {
    if (!_isPlaying) return;
    Playback& now = _playback;
    const auto length = static_cast<double>(now.clip->Frames());
    for (std::size_t i = 0; i < samples.size() && now.position < length; i += audio::Channels) {
        for (int channel = 0; channel < audio::Channels; ++channel) {
            samples[i + channel] = now.volume * Interpolate(*now.clip, now.position, channel, now.loop);
        }
        now.position += now.step;
        // The fraction outlives the wrap: in a clip of 100 frames, 100.5 becomes 0.5.
        if (now.loop && now.position >= length) now.position = std::fmod(now.position, length);
    }
    if (now.filter) now.filter(samples, audio::Channels);
    if (now.position >= length) _isPlaying = false;
}

}  // namespace platform
