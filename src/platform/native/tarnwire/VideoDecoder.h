#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct AVCodecParameters;

namespace platform::tarnwire {

/// The codecs that a PC may send pictures in.
enum class VideoCodec { H264, H265 };

/// A decoded picture in 8-bit 4:2:0, top row first, as the decoder left it: the planes point into a frame of the
/// decoder's that the picture keeps alive, so nothing is copied until it is drawn.
struct Picture {
    struct Frame;

    int width = 0;
    int height = 0;
    std::array<const std::uint8_t*, 3> planes{};  ///< Luma, then the two chroma planes at half size, rounded up.
    std::array<int, 3> strides{};                 ///< Bytes from one row to the next.
    bool bt709 = false;                           ///< Else BT.601.
    bool fullRange = false;                       ///< Else 16 to 235.
    std::uint32_t frameNo = 0;
    std::int64_t captureUs = 0;    ///< When the PC captured it, microseconds since 1970.
    std::int64_t pts = INT64_MIN;  ///< When to show it, in its stream's time base; INT64_MIN when unknown.
    std::shared_ptr<const Frame> frame;

    explicit operator bool() const { return frame != nullptr; }
};

/// Decodes access units of one codec, one after another, into pictures. Not thread-safe: one thread feeds it.
class VideoDecoder {
public:
    /// `hardware`: decode on the GPU where the machine offers it, else in software.
    explicit VideoDecoder(VideoCodec codec = VideoCodec::H264, bool hardware = false);
    /// For a stream that a container describes, in whatever codec it has.
    explicit VideoDecoder(const AVCodecParameters& parameters);
    ~VideoDecoder();

    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Fills `out` and returns true when the unit completed a picture. A unit that does not decode returns false and
    /// leaves the decoder ready for the next; `LastError` says why.
    /// `pts` is the unit's own time, which the picture that it completes carries.
    bool Decode(std::span<const std::uint8_t> unit, Picture& out, std::int64_t pts = INT64_MIN);
    const std::string& LastError() const { return _error; }
    VideoCodec Codec() const { return _codec; }
    /// Whether pictures come from the GPU.
    bool IsHardware() const;

private:
    struct State;
    VideoCodec _codec;
    std::unique_ptr<State> _state;
    std::string _error;
};

}  // namespace platform::tarnwire
