#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Component.h"

namespace platform {

/// Plays one clip at a time, to both ears alike wherever its object is. Disabling it stops the sound. Main thread.
class AudioSource final : public Component, private Voice {
public:
    /// Audio thread. May rewrite the interleaved samples that the clip has just given.
    using Filter = std::function<void(std::span<float> samples, int channels)>;

    ~AudioSource() override;

    /// Starts the clip from its beginning, in place of what is playing. Without a clip it only stops.
    void Play();

    /// When this returns the filter is not running.
    void Stop();

    /// Any thread.
    bool IsPlaying() const { return _isPlaying; }

    // `Play` reads these; changing them does nothing to a sound that has begun.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;  ///< The speed: 2 is an octave up.
    bool loop = false;
    Filter filter;

private:
    /// What `Play` started. It belongs to the audio thread while the source is in the mixer.
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        Filter filter;
        float volume = 1;
        bool loop = false;
        double step = 1;      // Frames of the clip for each frame put out.
        double position = 0;  // In frames of the clip.
    };

    void OnDisable() override { Stop(); }
    void Render(std::span<float> samples) override;

    Playback _playback;
    std::atomic<bool> _isPlaying = false;
};

}  // namespace platform
