#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// A size in pixels. 0 × 0 stands for "unknown".
struct ImageSize {
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::int64_t Pixels() const { return std::int64_t{width} * height; }
    bool operator==(const ImageSize&) const = default;
};

/// A rectangle of pixels, measured from the top left.
struct ImageRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Pixels in memory: red, green and blue bytes, rows packed, the top row first unless FlipRows was applied.
struct RgbImage {
    static constexpr int Channels = 3;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// A black image.
    static RgbImage OfSize(ImageSize size) {
        return {size.width, size.height, std::vector<std::uint8_t>(static_cast<std::size_t>(size.Pixels()) * Channels)};
    }

    ImageSize Size() const { return {width, height}; }
    bool IsEmpty() const { return Size().IsEmpty(); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * Channels; }
    std::uint8_t* Row(int y) { return pixels.data() + RowBytes() * y; }
    const std::uint8_t* Row(int y) const { return pixels.data() + RowBytes() * y; }
    std::uint8_t* At(int x, int y) { return Row(y) + std::ptrdiff_t{x} * Channels; }
    const std::uint8_t* At(int x, int y) const { return Row(y) + std::ptrdiff_t{x} * Channels; }
    bool operator==(const RgbImage&) const = default;
};

}  // namespace platform
