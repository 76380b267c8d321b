/*
 * Measures how well parts of a picture fit together: whether it resembles its mirror image, and
 * whether two lines of pixels could be neighbours. A seam gathers sums point by point as edges are
 * added, and only its description turns them into averages and logarithms, so edges must be added
 * first. Both measures are relative, set against the same picture elsewhere, so that a plain scene
 * doesn't pass for a good match.
 */
#include "platform/native/image/layout/Measures.h"

#include <algorithm>

namespace platform::layout {
namespace {

/// The pixels behind one point of an edge.
struct Depths {
    const std::uint8_t* edge;
    const std::uint8_t* beside;
    const std::uint8_t* far;
};

// Takes the middle of the point's share of the edge, in whole pixels. With 100 points from 0 to
// 100, point 7 gives 100 * 15 / 200 = 7, so the edge's end itself is never read. The pointers lead
// into the image and last only as long as its pixels.
Depths DepthsAt(const RgbImage& image, const Seam::Edge& edge, int point, int points) {
    constexpr int BesideDepth = 2;  // Scaling leaves up to one pixel between the two sides of a true seam.
    const int farDepth = (edge.inward.x != 0 ? image.width : image.height) / 6;
    const glm::ivec2 at = edge.from + (edge.to - edge.from) * (2 * point + 1) / (2 * points);
    const auto behind = [&](int depth) { return image.At(at.x + edge.inward.x * depth, at.y + edge.inward.y * depth); };
    return {behind(0), behind(BesideDepth), behind(farDepth)};
}

float Change(const std::uint8_t* from, const std::uint8_t* to) {
    constexpr int Largest = 12;  // Or one strong edge, such as a black bar's, would decide everything.
    return static_cast<float>(std::clamp(Luma(to) - Luma(from), -Largest, Largest));
}

}  // namespace

// Above zero when the mirror image fits better: a mean difference of 20 moved and 5 mirrored gives
// log(20.4 / 5.4), about 1.3.
float Symmetry(const RgbImage& image, bool isLeftRight) {
    constexpr int Stride = 5;
    float mirrored = 0;
    float moved = 0;
    float count = 0;
    for (int y = 0; y < image.height; y += Stride) {
        for (int x = 0; x < image.width; x += Stride, ++count) {
            const std::uint8_t* pixel = image.At(x, y);
            if (isLeftRight) {
                mirrored += Difference(pixel, image.At(image.width - 1 - x, y));
                // The move wraps round: in a width of 90, column 70 is compared with column 10.
                moved += Difference(pixel, image.At((x + image.width / 3) % image.width, y));
            } else {
                mirrored += Difference(pixel, image.At(x, image.height - 1 - y));
                moved += Difference(pixel, image.At(x, (y + image.height / 3) % image.height));
            }
        }
    }
    return Level(moved / count) - Level(mirrored / count);
}

void Seam::Add(const Edge& a, const Edge& b, int points) {
    // Starting from point 0 itself makes the first change zero, so it adds only noise to the
    // correlations.
    Depths lastP = DepthsAt(_image, a, 0, points);
    Depths lastQ = DepthsAt(_image, b, 0, points);
    for (int point = 0; point < points; ++point) {
        const Depths p = DepthsAt(_image, a, point, points);
        const Depths q = DepthsAt(_image, b, point, points);
        const float across = Difference(p.edge, q.edge);
        const float beside = (Difference(p.edge, p.beside) + Difference(q.edge, q.beside)) / 2;
        // Each edge is held against the far line on the other side, as a true neighbour should
        // match better than that.
        const float far = (Difference(p.edge, q.far) + Difference(q.edge, p.far)) / 2;
        ++_points;
        _across += across;
        _beside += beside;
        _far += far;
        // With 3 beside, a point is broken when across exceeds 10; with 2 across, it is joined
        // when far exceeds 10. A point may be neither.
        _broken += across > 2 * beside + 4;
        _joined += far > 3 * across + 4;

        const float changeP = Change(lastP.edge, p.edge);
        const float changeQ = Change(lastQ.edge, q.edge);
        _detailAcross.Add(changeP, changeQ);
        _detailBeside.Add(changeP, Change(lastP.beside, p.beside));
        _detailBeside.Add(changeQ, Change(lastQ.beside, q.beside));
        _detailFar.Add(changeP, Change(lastQ.far, q.far));
        _detailFar.Add(changeQ, Change(lastP.far, p.far));
        lastP = p;
        lastQ = q;
    }
}

void Seam::Describe(Features& features) const {
    // The order is part of what the model was trained on.
    features.insert(features.end(),
                    {Break(), Level(_across / _points) - Level(_far / _points), Level(_beside / _points),
                     _broken / _points, _joined / _points, _detailAcross.Value(),
                     _detailAcross.Value() - _detailBeside.Value(), _detailAcross.Value() - _detailFar.Value()});
}

Seam MiddleSeam(const RgbImage& image, bool isLeftRight) {
    const int w = image.width;
    const int h = image.height;
    Seam seam(image);
    // The line in the middle of an odd size is a blend of both halves, and is left out.
    if (isLeftRight) {
        // The ends are exclusive and there is one point for each pixel. A width of 101 pairs
        // columns 49 and 51, a width of 100 columns 49 and 50.
        seam.Add({{w / 2 - 1, 0}, {w / 2 - 1, h}, {-1, 0}}, {{(w + 1) / 2, 0}, {(w + 1) / 2, h}, {1, 0}}, h);
    } else {
        seam.Add({{0, h / 2 - 1}, {w, h / 2 - 1}, {0, -1}}, {{0, (h + 1) / 2}, {w, (h + 1) / 2}, {0, 1}}, w);
    }
    return seam;
}

}  // namespace platform::layout
