#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::tarnwire {

/// A decoded picture as 8-bit RGBA, bottom row first, as the engine's textures take it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t frameNo = 0;
    std::int64_t captureUs = 0;  ///< When the PC captured it, microseconds since 1970.
};

/// Decodes H.264 access units, one after another, into pictures. Not thread-safe: one thread feeds it.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();

    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Fills `out` and returns true when the unit completed a picture. A unit that does not decode returns false and
    /// leaves the decoder ready for the next; `LastError` says why.
    bool Decode(std::span<const std::uint8_t> unit, Picture& out);
    const std::string& LastError() const { return _error; }

private:
    struct State;
    std::unique_ptr<State> _state;
    std::string _error;
};

}  // namespace platform::tarnwire
