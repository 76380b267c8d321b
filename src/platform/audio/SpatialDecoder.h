#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/Mixer.h"

namespace platform {

/// What the channels of a frame are. Spatial channels come first, in ACN order with SN3D weights, and are rendered
/// to the first order; a head-locked stereo pair follows them.
enum class ChannelMap {
    EightSpatialWithStereo = 0,
    SixSpatialWithStereo = 2,
    FirstOrderWithStereo = 22,
    Mono = 27,
    Unknown = 29,
    Invalid = 30,
};

/// Plays queued ambisonic sound for headphones, so that it stays in place while the listener turns. It sounds
/// through the mixer for as long as it lives. Any thread.
class SpatialDecoder final : private Voice {
public:
    SpatialDecoder();
    ~SpatialDecoder() override;

    /// How many more samples of that layout the queue takes; none of one that it does not know.
    std::size_t FreeSpace(ChannelMap map) const;

    /// Interleaved whole frames at audio::SampleRate. What exceeds the free space is dropped.
    void Enqueue(std::span<const std::int16_t> samples, ChannelMap map);

    /// The head's turn in the sound field, in the engine's axes; the field's front is +z.
    void SetListenerRotation(const glm::quat& fieldFromHead);

    /// How long a sample that is queued now takes to be heard.
    double OutputLatencyMs() const;

private:
    class Binauralizer;

    struct Frame {
        float pressure = 0;
        glm::vec3 velocity{};  // In the engine's axes.
        glm::vec2 headLocked{};
    };

    void Render(std::span<float> samples) override;
    void DecodeBlock();

    mutable std::mutex _lock;  // Guards the next two.
    std::deque<Frame> _queue;
    glm::quat _headFromField{1, 0, 0, 0};

    // These belong to the audio thread.
    std::unique_ptr<Binauralizer> _binauralizer;
    glm::quat _lastHeadFromField{1, 0, 0, 0};
    std::vector<Frame> _block;
    std::vector<float> _decoded;
    std::size_t _decodedUsed = 0;
};

}  // namespace platform
