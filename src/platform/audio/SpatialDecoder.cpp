/*
 * Plays queued ambisonic sound as a mixer voice, turned to the listener's head and decoded for two
 * ears. Enqueue converts incoming samples to frames in a bounded queue; Render hands out decoded
 * stereo and calls DecodeBlock whenever that runs out. `_lock` guards the queue and the newest
 * head rotation, which other threads may set, while the decoding itself runs outside it.
 */
#include "platform/audio/SpatialDecoder.h"

#include <algorithm>
#include <array>

#include <spatialaudio/Ambisonics.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

constexpr std::size_t QueueFrames = 4 * audio::BlockFrames;

/// The measured head that libmysofa, which libspatialaudio depends on, installs.
constexpr const char* HeadResponses = "/usr/share/libmysofa/default.sofa";

// Samples in one interleaved frame, the last two being the stereo pair in the maps that have one.
// 0 marks a map that is not supported: `Enqueue` then ignores the data and `FreeSpace` returns 0.
std::size_t ChannelsOf(ChannelMap map) {
    switch (map) {
        case ChannelMap::EightSpatialWithStereo: return 10;
        case ChannelMap::SixSpatialWithStereo: return 8;
        case ChannelMap::FirstOrderWithStereo: return 6;
        case ChannelMap::Mono: return 1;
        default: return 0;
    }
}

}  // namespace

/// Turns a block of first-order sound, as the head meets it, into what reaches each ear.
class SpatialDecoder::Binauralizer {
public:
    Binauralizer() {
        unsigned tail = 0;
        // The field is configured only if the head was; should either fail, `Process` pans for the
        // life of the object.
        _hasHead = _head.Configure(1, true, audio::SampleRate, audio::BlockFrames, tail, HeadResponses) &&
                   _field.Configure(1, true, audio::BlockFrames);
        if (!_hasHead) console::Warning("No head-related responses were found; spatial sound is only panned");
    }

    void Process(std::span<const Frame> frames, std::span<float> stereo) {
        if (_hasHead) {
            Convolve(frames);
        } else {
            Pan(frames);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            stereo[2 * i] = _left[i] + frames[i].headLocked.x;
            stereo[2 * i + 1] = _right[i] + frames[i].headLocked.y;
        }
    }

private:
    using Channel = std::array<float, audio::BlockFrames>;

    void Convolve(std::span<const Frame> frames) {
        const auto insert = [&](unsigned component, auto of) {
            Channel channel{};
            std::ranges::transform(frames, channel.begin(), of);
            _field.InsertStream(channel.data(), component, channel.size());
        };
        insert(kW, [](const Frame& frame) { return frame.pressure; });
        // Undoes the change of axes made in `Enqueue`: the ambisonic Y points left while
        // velocity.x points right, hence the sign.
        insert(kY, [](const Frame& frame) { return -frame.velocity.x; });
        insert(kZ, [](const Frame& frame) { return frame.velocity.y; });
        insert(kX, [](const Frame& frame) { return frame.velocity.z; });
        std::array ears{_left.data(), _right.data()};
        _head.Process(&_field, ears.data());
    }

    /// Two cardioid microphones, back to back.
    void Pan(std::span<const Frame> frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // A sound from the right with pressure 1 and velocity.x 1 gives 0 on the left and 1 on
            // the right.
            _left[i] = (frames[i].pressure - frames[i].velocity.x) / 2;
            _right[i] = (frames[i].pressure + frames[i].velocity.x) / 2;
        }
    }

    CAmbisonicBinauralizer _head;
    CBFormat _field;
    bool _hasHead = false;
    Channel _left{};
    Channel _right{};
};

SpatialDecoder::SpatialDecoder() : _binauralizer(std::make_unique<Binauralizer>()) {
    // Comes after the binauralizer is built, because the mixer may call `Render` at once.
    Mixer::Shared().Add(*this);
}

SpatialDecoder::~SpatialDecoder() {
    Mixer::Shared().Remove(*this);
}

std::size_t SpatialDecoder::FreeSpace(ChannelMap map) const {
    const std::scoped_lock lock(_lock);
    // Counted in samples, not frames: an empty queue has room for 2048 frames, or 12,288 samples
    // of a six-channel map. `Enqueue` never goes beyond QueueFrames, so the subtraction cannot
    // wrap.
    return (QueueFrames - _queue.size()) * ChannelsOf(map);
}

void SpatialDecoder::Enqueue(std::span<const std::int16_t> samples, ChannelMap map) {
    const std::size_t channels = ChannelsOf(map);
    if (channels == 0) return;
    const auto at = [&](std::size_t channel) { return static_cast<float>(samples[channel]) / 32768; };

    const std::scoped_lock lock(_lock);
    // Stops at a full queue or an incomplete frame and drops the rest without a word, so a caller
    // that must lose nothing asks `FreeSpace` first.
    for (; samples.size() >= channels && _queue.size() < QueueFrames; samples = samples.subspan(channels)) {
        if (map == ChannelMap::Mono) {
            _queue.push_back({.headLocked = glm::vec2(at(0))});
        } else {
            // Just the first-order components and the closing stereo pair are used; channels
            // between them are skipped.
            _queue.push_back({at(kW), {-at(kY), at(kZ), at(kX)}, {at(channels - 2), at(channels - 1)}});
        }
    }
}

void SpatialDecoder::SetListenerRotation(const glm::quat& fieldFromHead) {
    const std::scoped_lock lock(_lock);
    _headFromField = glm::inverse(fieldFromHead);
}

double SpatialDecoder::OutputLatencyMs() const {
    const std::scoped_lock lock(_lock);
    return 1000.0 * static_cast<double>(_queue.size() + audio::BlockFrames) / audio::SampleRate;
}

void SpatialDecoder::Render(std::span<float> samples) {
    for (float& sample : samples) {
        // The mixer may ask for any length: what is left of a decoded block is kept for the next
        // call.
        if (_decodedUsed == _decoded.size()) DecodeBlock();
        sample = _decoded[_decodedUsed++];
    }
}

void SpatialDecoder::DecodeBlock() {
    // Has to be read before the new rotation overwrites it below.
    const glm::mat3 from = glm::mat3_cast(_lastHeadFromField);
    {
        const std::scoped_lock lock(_lock);
        const auto end = _queue.begin() + std::min<std::ptrdiff_t>(std::ssize(_queue), audio::BlockFrames);
        _block.assign(_queue.begin(), end);
        _queue.erase(_queue.begin(), end);
        _lastHeadFromField = _headFromField;
    }
    // When the queue runs short, default frames fill the block, since the binauralizer works on
    // whole blocks.
    _block.resize(audio::BlockFrames);

    // The turn is spread over the block; a jump between two blocks would be heard as a click.
    const glm::mat3 to = glm::mat3_cast(_lastHeadFromField);
    for (std::size_t i = 0; i < _block.size(); ++i) {
        glm::vec3& velocity = _block[i].velocity;
        // Frame 255 is mixed half and half, and frame 511 has the new rotation in full, where the
        // next block takes over. Pressure has no direction and the head-locked pair moves with the
        // head, so neither is turned.
        velocity = glm::mix(from * velocity, to * velocity, static_cast<float>(i + 1) / audio::BlockFrames);
    }
    _decoded.resize(_block.size() * audio::Channels);
    _decodedUsed = 0;
    _binauralizer->Process(_block, _decoded);
}

}  // namespace platform
