/*
 * Scales, crops, turns and joins RGB pixel buffers in memory. Scaling runs through `ResizeRows`,
 * which works out weights for each axis, blends source rows into one row of floats and then blends
 * that row's columns into output bytes. Both `Resize` overloads feed it rows from a stored image,
 * so streamed and stored pictures get the same filter. `CutAndScale` builds on `Resize` and
 * `Turn`. Regions and sizes are checked by asserts only, so callers must meet the preconditions.
 */
#include "platform/native/image/ImageEdit.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int Channels = RgbImage::Channels;

/// The run of source pixels that makes one output pixel, along one axis.
struct Taps {
    int first = 0;
    // Weight k belongs to source pixel `first + k`. The weights add up to 1 but for rounding,
    // which keeps the brightness.
    std::vector<float> weights;
};

// Weighs each source pixel by the share of the span it covers. Shrinking 5 pixels to 2 gives a
// step of 2.5: output pixel 0 takes 0.4, 0.4, 0.2 from pixel 0 on, and output pixel 1 takes 0.2,
// 0.4, 0.4 from pixel 2 on.
Taps AreaTaps(double begin, double end, int limit) {
    Taps taps{static_cast<int>(begin)};
    // `limit` ends the run at the last source pixel, should rounding put `end` a hair beyond it.
    for (int at = taps.first; at < std::min<double>(end, limit); ++at) {
        const double covered = std::min<double>(at + 1, end) - std::max<double>(at, begin);
        taps.weights.push_back(static_cast<float>(covered / (end - begin)));
    }
    return taps;
}

Taps LinearTaps(double centre, int limit) {
    // Pixel centres lie at halves, hence the 0.5. Enlarging 2 to 4, output pixel 1 has its centre
    // at 0.75 and blends pixels 0 and 1 by 0.75 and 0.25. Clamping repeats the edge pixels; on the
    // last one `rest` is 0, and the single tap keeps the run inside the source.
    const double at = std::clamp(centre - 0.5, 0.0, limit - 1.0);
    const int first = static_cast<int>(at);
    const auto rest = static_cast<float>(at - first);
    return rest > 0 ? Taps{first, {1 - rest, rest}} : Taps{first, {1}};
}

std::vector<Taps> AxisTaps(int from, int to) {
    const double step = static_cast<double>(from) / to;
    std::vector<Taps> axis;
    axis.reserve(to);
    for (int i = 0; i < to; ++i) {
        // An axis that keeps its size takes the area branch, where each pixel gets weight 1.
        axis.push_back(from >= to ? AreaTaps(i * step, (i + 1) * step, from) : LinearTaps((i + 0.5) * step, from));
    }
    return axis;
}

void AddRow(const std::uint8_t* __restrict row, float weight, float* __restrict sum, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) sum[i] += weight * row[i];
}

void ResizeRow(const std::vector<float>& row, const std::vector<Taps>& columns, std::uint8_t* out) {
    for (const Taps& taps : columns) {
        // The half makes the truncating cast below round to nearest.
        std::array<float, Channels> sum{0.5f, 0.5f, 0.5f};
        const float* in = row.data() + std::ptrdiff_t{taps.first} * Channels;
        for (const float weight : taps.weights) {
            for (float& channel : sum) channel += weight * *in++;
        }
        for (const float channel : sum) *out++ = static_cast<std::uint8_t>(std::min(channel, 255.f));
    }
}

// Subtracts on the image's side, since `region.x + region.width` could overflow.
bool IsInside(ImageRegion region, const RgbImage& image) {
    return region.x >= 0 && region.y >= 0 && region.width <= image.width - region.x &&
           region.height <= image.height - region.y;
}

}  // namespace

RgbImage Crop(const RgbImage& image, ImageRegion region) {
    assert(IsInside(region, image));
    RgbImage part = RgbImage::OfSize({region.width, region.height});
    for (int y = 0; y < part.height; ++y) std::copy_n(image.At(region.x, region.y + y), part.RowBytes(), part.Row(y));
    return part;
}

RgbImage Resize(const RgbImage& image, ImageSize size) {
    return Resize(image, {0, 0, image.width, image.height}, size);
}

RgbImage Resize(const RgbImage& image, ImageRegion region, ImageSize size) {
    assert(IsInside(region, image));
    int y = region.y;
    // The source ignores which row is wanted: it relies on `ResizeRows` asking for rows in order,
    // once each.
    return ResizeRows([&] { return image.At(region.x, y++); }, {region.width, region.height}, size);
}

RgbImage ResizeRows(const RowSource& nextRow, ImageSize from, ImageSize to) {
    assert(!from.IsEmpty() && !to.IsEmpty());
    RgbImage image = RgbImage::OfSize(to);
    if (from == to) {
        for (int y = 0; y < to.height; ++y) std::copy_n(nextRow(), image.RowBytes(), image.Row(y));
        return image;
    }

    const std::vector<Taps> columns = AxisTaps(from.width, to.width);
    const std::vector<Taps> rows = AxisTaps(from.height, to.height);
    std::vector<float> sum(static_cast<std::size_t>(from.width) * Channels);
    std::array<const std::uint8_t*, 2> lastTwo{};  // Neighbouring output rows share at most two source rows.
    int rowsRead = 0;
    for (int y = 0; y < to.height; ++y) {
        std::ranges::fill(sum, 0.f);
        int source = rows[y].first;
        for (const float weight : rows[y].weights) {
            // Reads a source row when it is first needed. Row 5 goes to slot 1 and replaces row 3,
            // which no later output row uses.
            for (; rowsRead <= source; ++rowsRead) lastTwo[rowsRead % 2] = nextRow();
            AddRow(lastTwo[source++ % 2], weight, sum.data(), sum.size());
        }
        ResizeRow(sum, columns, image.Row(y));
    }
    return image;
}

void FlipRows(RgbImage& image) {
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.Row(top), image.Row(top + 1), image.Row(bottom));
    }
}

void Mirror(RgbImage& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int left = 0, right = image.width - 1; left < right; ++left, --right) {
            std::swap_ranges(image.At(left, y), image.At(left + 1, y), image.At(right, y));
        }
    }
}

// Only the two lowest bits count, so -1 acts as 3 and 4 as 0. A half turn is a flip plus a mirror,
// done in place.
RgbImage Turn(RgbImage image, int quarterTurns) {
    if (quarterTurns & 2) {
        FlipRows(image);
        Mirror(image);
    }
    if (!(quarterTurns & 1)) return image;

    RgbImage turned = RgbImage::OfSize({image.height, image.width});
    for (int y = 0; y < turned.height; ++y) {
        // The left column, read from the bottom up, becomes the top row: in an image 2 high,
        // output (0, 0) comes from (0, 1).
        for (int x = 0; x < turned.width; ++x)
            std::copy_n(image.At(y, image.height - 1 - x), Channels, turned.At(x, y));
    }
    return turned;
}

RgbImage SideBySide(const RgbImage& left, const RgbImage& right) {
    assert(left.Size() == right.Size());
    RgbImage both = RgbImage::OfSize({2 * left.width, left.height});
    for (int y = 0; y < both.height; ++y) {
        // The inner copy returns the end of the left half, which is where the right half starts.
        std::copy_n(right.Row(y), right.RowBytes(), std::copy_n(left.Row(y), left.RowBytes(), both.Row(y)));
    }
    return both;
}

RgbImage Stacked(RgbImage top, const RgbImage& bottom) {
    assert(top.Size() == bottom.Size());
    top.height *= 2;
    // Rows are stored from the top down without gaps, so appending the pixels puts `bottom`
    // underneath.
    top.pixels.insert(top.pixels.end(), bottom.pixels.begin(), bottom.pixels.end());
    return top;
}

RgbImage CutAndScale(const RgbImage& frame, CutType cut, ImageSize size) {
    const ImageRegion leftHalf{0, 0, std::max(frame.width / 2, 1), frame.height};
    const ImageRegion topHalf{0, 0, frame.width, std::max(frame.height / 2, 1)};
    switch (cut) {
        case CutType::LR: return Resize(frame, leftHalf, size);
        case CutType::TB: return Resize(frame, topHalf, size);
        // The quarter turn exchanges the sides, so the scaling aims at the swapped size.
        case CutType::EAC3D: return Turn(Resize(frame, leftHalf, {size.height, size.width}), 1);
        case CutType::NORMAL: break;
    }
    return Resize(frame, size);
}

}  // namespace platform
