#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <glm/vec2.hpp>

#include "platform/native/image/layout/Features.h"

/// What the features have in common. Differences are in grey levels of 255.
namespace platform::layout {

inline int Luma(const std::uint8_t* pixel) {
    return (pixel[0] + 2 * pixel[1] + pixel[2]) / 4;
}

inline float Difference(const std::uint8_t* a, const std::uint8_t* b) {
    return static_cast<float>(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3;
}

/// The logarithm of a difference. What is smaller than the noise of a compressed picture counts for little.
inline float Level(float difference) {
    constexpr float Noise = 0.4f;
    return std::log(difference + Noise);
}

/// Compares two series of changes. It tends to 0 where both hardly change.
class Correlation {
public:
    void Add(float a, float b) {
        _product += a * b;
        _energyA += a * a + Noise;
        _energyB += b * b + Noise;
    }
    float Value() const { return _product / std::sqrt(_energyA * _energyB); }

private:
    static constexpr float Noise = 0.5f;
    float _product = 0;
    float _energyA = Noise;
    float _energyB = Noise;
};

/// How much more a picture is like its mirror image than like itself moved by a third, in one direction.
float Symmetry(const RgbImage& image, bool isLeftRight);

/// Two lines of pixels that some layout makes neighbours. If it is the picture's layout, they differ no more than each
/// does from the line just behind it, and much less than from one far away.
class Seam {
public:
    struct Edge {
        glm::ivec2 from;
        glm::ivec2 to;
        glm::ivec2 inward;  ///< One pixel away from the seam.
    };

    explicit Seam(const RgbImage& image) : _image(image) {}

    /// A seam may consist of several pairs of edges, each matched from end to end.
    void Add(const Edge& a, const Edge& b, int points);

    /// The logarithm of the difference across the seam over that beside it.
    float Break() const { return Level(_across / _points) - Level(_beside / _points); }

    void Describe(Features& features) const;

private:
    const RgbImage& _image;
    float _points = 0;
    float _across = 0;
    float _beside = 0;
    float _far = 0;
    float _broken = 0;  // Points that speak against the seam,
    float _joined = 0;  // and those that speak for it.
    Correlation _detailAcross;
    Correlation _detailBeside;
    Correlation _detailFar;
};

/// The seam through the middle of a picture, between its left and right halves or its upper and lower ones.
Seam MiddleSeam(const RgbImage& image, bool isLeftRight);

/// Whether the picture is a lit disc on a dark ground.
void DescribeDisc(const RgbImage& eye, Features& features);

/// Seen level, a sphere, a dome or a lens keeps its horizon straight and its upright edges upright near the middle,
/// so that it may look like a flat strip of pictures; but it bends every other straight line: above the horizon a
/// line's middle rises above its ends, and below it sinks, wherever along the row that middle lies, and a lens bends
/// upright lines about the middle of the view in the same way. A flat picture keeps straight lines straight. This
/// follows the slant of the edges from one cell of the picture to the next along them, signed so that such a bow
/// counts for a projection, in a band near the middle and one towards the edges, for edges that run along the rows
/// and for those that run up and down, in small cells and then in large ones. Of each size, edges along the rows come
/// first, and the band near the middle before the outer one; each band gives how much of its edges' change of slant
/// bows that way, and how much that is.
void DescribeCurving(const RgbImage& eye, Features& features);

}  // namespace platform::layout
