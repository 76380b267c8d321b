#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace platform {

/// Speech coding: mono at audio::SampleRate in frames of 20 ms. Each packet stands alone, so that a lost one costs only
/// its own 20 ms. One thread at a time.
namespace opus {
inline constexpr int FrameSamples = 960;
inline constexpr int MaxPacketBytes = 1276;  ///< The largest packet of one frame that the format allows.
}  // namespace opus

class VoiceEncoder {
public:
    /// Throws std::runtime_error when the codec refuses, which it does only without memory.
    explicit VoiceEncoder(int bitsPerSecond = 24000);
    ~VoiceEncoder();
    VoiceEncoder(VoiceEncoder&&) noexcept;
    VoiceEncoder& operator=(VoiceEncoder&&) noexcept;

    /// One frame of exactly opus::FrameSamples samples, from -1 to 1. Throws std::invalid_argument for another size.
    std::vector<std::uint8_t> Encode(std::span<const float> frame);

private:
    struct Free {
        void operator()(OpusEncoder* encoder) const;
    };
    std::unique_ptr<OpusEncoder, Free> _encoder;
};

class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(VoiceDecoder&&) noexcept;
    VoiceDecoder& operator=(VoiceDecoder&&) noexcept;

    /// Appends the packet's samples. A packet that is not one of ours, or is corrupt, is an ordinary failure: it
    /// appends nothing and returns false.
    bool Decode(std::span<const std::uint8_t> packet, std::vector<float>& samples);

    /// Appends a frame that guesses what a lost packet held, from those before it.
    void Conceal(std::vector<float>& samples);

private:
    struct Free {
        void operator()(OpusDecoder* decoder) const;
    };
    std::unique_ptr<OpusDecoder, Free> _decoder;
};

}  // namespace platform
