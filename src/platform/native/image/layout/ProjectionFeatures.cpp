#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/layout/Measures.h"

namespace platform::layout {
namespace {

RgbImage FirstEye(const RgbImage& frame, Packing packing) {
    return Crop(frame, {0, 0, packing == Packing::SideBySide ? frame.width / 2 : frame.width,
                        packing == Packing::TopBottom ? frame.height / 2 : frame.height});
}

void DescribeShape(const RgbImage& eye, Features& features) {
    constexpr float Tolerance = 0.035f;
    const float aspect = std::log(static_cast<float>(eye.width) / static_cast<float>(eye.height));
    features.push_back(aspect);
    for (const float usual : {1.f, 16.f / 9, 2.f, 4.f}) {
        const float distance = (aspect - std::log(usual)) / Tolerance;
        features.push_back(std::exp(-distance * distance));
    }
}

struct RowMeasures {
    float along = 0;   ///< The difference between neighbours in the row.
    float spread = 0;  ///< Between pixels far apart in it.
    float across = 0;  ///< From the next row towards the middle.
};

RowMeasures MeasureRows(const RgbImage& eye, int first, int count, int inward) {
    const int step = std::max(eye.width / 96, 1);
    RowMeasures sum;
    float points = 0;
    for (int row = 0, y = first; row < count; ++row, y += inward) {
        for (int x = 0; x + step < eye.width; x += step, ++points) {
            sum.along += Difference(eye.At(x, y), eye.At(x + step, y));
            sum.spread += Difference(eye.At(x, y), eye.At((x + eye.width / 3) % eye.width, y));
            sum.across += Difference(eye.At(x, y), eye.At(x, y + inward));
        }
    }
    return {Level(sum.along / points), Level(sum.spread / points), Level(sum.across / points)};
}

/// The top and bottom rows of a sphere or dome each show one point, and the rows near them are stretched.
void DescribePoles(const RgbImage& eye, Features& features) {
    const RowMeasures middle = MeasureRows(eye, eye.height * 2 / 5, eye.height / 5, 1);
    features.insert(features.end(), {middle.along, middle.spread, middle.along - middle.across});
    for (const int inward : {1, -1}) {
        const int pole = inward > 0 ? 0 : eye.height - 1;
        for (const float depth : {0.f, 0.025f, 0.06f, 0.12f, 0.22f}) {
            const int offset = static_cast<int>(depth * static_cast<float>(eye.height));
            const RowMeasures rows = MeasureRows(eye, pole + inward * offset, 1 + offset / 4, inward);
            features.insert(features.end(), {rows.along, rows.spread, rows.along - rows.across});
        }
    }
}

/// A bar of one colour along a side looks like a pole, or like half of a seam. It differs in ending at once.
void DescribeBar(const RgbImage& eye, const Seam::Edge& side, Features& features) {
    constexpr int Points = 32;
    constexpr float Even = 2.5f;
    const auto at = [&](int point, int depth) {
        const glm::ivec2 place = side.from + (side.to - side.from) * point / Points + side.inward * depth;
        return eye.At(place.x, place.y);
    };
    const std::uint8_t* colour = at(Points / 2, 0);
    const auto unlike = [&](int depth) {
        int count = 0;
        for (int point = 0; point < Points; ++point) count += Difference(at(point, depth), colour) > Even;
        return count;
    };
    const int extent = side.inward.x != 0 ? eye.width : eye.height;
    int depth = 0;
    while (depth < extent * 2 / 5 && unlike(depth) <= Points / 8) ++depth;
    features.insert(features.end(), {std::log1p(100.f * static_cast<float>(depth) / static_cast<float>(extent)),
                                     depth > 0 ? static_cast<float>(unlike(depth + 1)) / Points : 0,
                                     std::log(static_cast<float>(Luma(colour) + 8))});
}

void DescribeSides(const RgbImage& eye, Features& features) {
    const int right = eye.width - 1;
    const int bottom = eye.height - 1;
    const Seam::Edge leftSide{{0, 0}, {0, eye.height}, {1, 0}};
    const Seam::Edge rightSide{{right, 0}, {right, eye.height}, {-1, 0}};
    const Seam::Edge topSide{{0, 0}, {eye.width, 0}, {0, 1}};
    const Seam::Edge bottomSide{{0, bottom}, {eye.width, bottom}, {0, -1}};
    for (const Seam::Edge& side : {leftSide, rightSide, topSide, bottomSide}) DescribeBar(eye, side, features);

    Seam wrap(eye);
    wrap.Add(leftSide, rightSide, eye.height);
    wrap.Describe(features);
    features.push_back(Symmetry(eye, true));
    features.push_back(Symmetry(eye, false));
}

/// An equi-angular cubemap is two strips, left-front-right above bottom-back-top. They do not continue each other
/// where they touch, but each edge of a face on the outline of one continues one on the outline of the other.
void DescribeCube(const RgbImage& eye, Features& features) {
    enum Face { Left, Front, Right, Bottom, Back, Top };
    enum Side { North, South, West, East };
    const auto edge = [&](Face face, Side side) -> Seam::Edge {
        const int left = face % 3 * eye.width / 3;
        const int right = (face % 3 + 1) * eye.width / 3 - 1;
        const int top = face < Bottom ? 0 : (eye.height + 1) / 2;
        const int bottom = face < Bottom ? eye.height / 2 - 1 : eye.height - 1;
        if (side == North) return {{left, top}, {right, top}, {0, 1}};
        if (side == South) return {{left, bottom}, {right, bottom}, {0, -1}};
        if (side == West) return {{left, top}, {left, bottom}, {1, 0}};
        return {{right, top}, {right, bottom}, {-1, 0}};
    };
    const auto reversed = [](const Seam::Edge& e) { return Seam::Edge{e.to, e.from, e.inward}; };
    const std::array<std::pair<Seam::Edge, Seam::Edge>, 8> joints{{
        {edge(Left, North), edge(Top, South)},
        {edge(Front, North), reversed(edge(Top, East))},
        {edge(Right, North), reversed(edge(Top, North))},
        {edge(Left, South), reversed(edge(Bottom, South))},
        {edge(Front, South), reversed(edge(Bottom, West))},
        {edge(Right, South), edge(Bottom, North)},
        {edge(Left, West), reversed(edge(Back, South))},
        {edge(Right, East), reversed(edge(Back, North))},
    }};

    constexpr int PointsPerEdge = 32;
    Seam outline(eye);
    for (const auto& [a, b] : joints) outline.Add(a, b, PointsPerEdge);
    outline.Describe(features);
    const Seam middle = MiddleSeam(eye, false);
    features.insert(features.end(), {middle.Break(), middle.Break() - outline.Break()});
}

/// Wide-angle projections bend straight lines around the centre. This gives the prevailing direction of the edges in
/// the inner and outer zones of a quadrant, all four quadrants taken together.
void DescribeBending(const RgbImage& eye, Features& features) {
    constexpr int Stride = 3;
    constexpr float Faint = 16;
    struct Zone {
        float upright = 0;
        float slanting = 0;
        float weight = 1;
    };
    std::array<Zone, 4> zones;
    float blank = 0;
    float points = 0;
    for (int y = 1; y < eye.height - 1; y += Stride) {
        for (int x = 1; x < eye.width - 1; x += Stride, ++points) {
            const glm::ivec2 offset(2 * x - eye.width, 2 * y - eye.height);
            const auto dx = static_cast<float>(Luma(eye.At(x + 1, y)) - Luma(eye.At(x - 1, y)));
            const auto dy = static_cast<float>(Luma(eye.At(x, y + 1)) - Luma(eye.At(x, y - 1)));
            const float strength = dx * dx + dy * dy;
            Zone& zone = zones[(2 * std::abs(offset.x) > eye.width) + 2 * (2 * std::abs(offset.y) > eye.height)];
            zone.upright += (dx * dx - dy * dy) / (strength + Faint);
            zone.slanting += (offset.x * offset.y > 0 ? 2.f : -2.f) * dx * dy / (strength + Faint);
            zone.weight += strength / (strength + Faint);
            blank += strength == 0;
        }
    }
    for (const Zone& zone : zones)
        features.insert(features.end(), {zone.upright / zone.weight, zone.slanting / zone.weight});
    features.push_back(blank / points);
}

/// Lenses that see more than a flat picture can hold squeeze the edge of their view towards the centre and stretch it
/// around, so that the edges there run round the centre and the light changes along the radius. A flat picture of a
/// wide angle stretches its edge outwards instead. This gives the share of the edges' strength along the radius in
/// rings around the centre, from the middle of the view to its corners, where 0.5 is neither.
void DescribeStretch(const RgbImage& eye, Features& features) {
    constexpr int Stride = 2;
    constexpr float Faint = 16;
    constexpr std::array<float, 4> Rings{0.45f, 0.75f, 1.f, 1.2f};  // Beginnings, in radii of the inscribed ellipse.
    std::array<float, Rings.size()> radial{};
    std::array<float, Rings.size()> weight{};
    const glm::vec2 half = glm::vec2(eye.width, eye.height) / 2.f;
    for (int y = 1; y < eye.height - 1; y += Stride) {
        for (int x = 1; x < eye.width - 1; x += Stride) {
            const glm::vec2 offset = (glm::vec2(x, y) + 0.5f - half) / half;
            const float r = glm::length(offset);
            const auto ring = std::ranges::upper_bound(Rings, r) - Rings.begin() - 1;
            if (ring < 0) continue;
            const auto dx = static_cast<float>(Luma(eye.At(x + 1, y)) - Luma(eye.At(x - 1, y)));
            const auto dy = static_cast<float>(Luma(eye.At(x, y + 1)) - Luma(eye.At(x, y - 1)));
            const float strength = dx * dx + dy * dy;
            const float along = glm::dot(glm::vec2(dx, dy), offset / r);
            radial[ring] += along * along / (strength + Faint);
            weight[ring] += strength / (strength + Faint);
        }
    }
    for (std::size_t ring = 0; ring < Rings.size(); ++ring) {
        constexpr float Prior = 2;  // Points of no preference, so that a ring with few edges says little.
        features.push_back((radial[ring] + Prior / 2) / (weight[ring] + Prior));
    }
}

}  // namespace

Features ProjectionFeatures(const RgbImage& frame, Packing packing) {
    const RgbImage eye = FirstEye(frame, packing);
    Features features;
    for (int i = 0; i < PackingCount; ++i) features.push_back(i == static_cast<int>(packing));
    DescribeShape(eye, features);
    DescribePoles(eye, features);
    DescribeSides(eye, features);
    DescribeCube(packing == Packing::SideBySide ? Turn(eye, 1) : eye, features);
    DescribeDisc(eye, features);
    DescribeBending(eye, features);
    DescribeStretch(eye, features);
    DescribeCurving(eye, features);
    return features;
}

}  // namespace platform::layout
