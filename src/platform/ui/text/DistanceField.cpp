/*
 * Turns closed contours into a grid of signed distances packed into bytes. Each edge lowers the
 * squared distances of the texels around it and marks the rows it crosses. A last pass sums the
 * marks into a winding number, which gives the sign, and takes the square roots.
 */
#include "platform/ui/text/DistanceField.h"

#include <limits>

namespace platform {
namespace {

constexpr float Reach = DistanceField::Reach;

/// In texels, with the centre of texel (x, y) at (x, y).
struct Edge {
    Vector2 from;
    Vector2 to;
};

void KeepNearest(const Edge& edge, int width, int height, std::vector<float>& squaredDistances) {
    // Texels outside this box are further than Reach from the edge and keep the starting value of
    // Reach squared.
    const glm::ivec2 first = glm::max(glm::ivec2(glm::ceil(glm::min(edge.from, edge.to) - Reach)), 0);
    const glm::ivec2 last = glm::min(glm::ivec2(glm::max(edge.from, edge.to) + Reach), {width - 1, height - 1});
    const Vector2 along = edge.to - edge.from;
    const float inverseSquaredLength = 1 / glm::dot(along, along);
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            const Vector2 point = Vector2(x, y) - edge.from;
            // Clamping the projection to 0..1 measures to an end point when the texel lies beyond
            // the edge's ends.
            const Vector2 gap = point - along * std::clamp(glm::dot(point, along) * inverseSquaredLength, 0.0f, 1.0f);
            float& nearest = squaredDistances[y * width + x];
            nearest = std::min(nearest, glm::dot(gap, gap));
        }
    }
}

/// Notes the edge's direction at the first texel to its right in each row, so that a running sum gives the winding.
void MarkCrossings(const Edge& edge, int width, std::vector<int>& crossings) {
    const auto [low, high] = std::minmax(edge.from.y, edge.to.y);
    // The upper end is left out, so a corner that lies on a row is not counted twice: an edge from
    // y = 1 to 3 marks rows 1 and 2, and one going on from 3 marks row 3. Level edges mark
    // nothing.
    for (int y = static_cast<int>(std::ceil(low)); y < high; ++y) {
        const float x = std::lerp(edge.from.x, edge.to.x, (y - edge.from.y) / (edge.to.y - edge.from.y));
        crossings[y * width + static_cast<int>(std::ceil(x))] += edge.to.y > edge.from.y ? 1 : -1;
    }
}

}  // namespace

DistanceField MakeDistanceField(std::span<const Contour> outline, float texelsPerEm) {
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high = -low;
    for (const Contour& contour : outline) {
        for (const Vector2& point : contour) {
            low = glm::min(low, point * texelsPerEm);
            high = glm::max(high, point * texelsPerEm);
        }
    }
    // Without points, low is still above high, so this also catches an empty outline.
    if (low.x >= high.x || low.y >= high.y) return {};

    // The margin leaves room for the full falloff: x from 0.3 to 10.2 texels gives a low of -6 and
    // a width of 11 + 6 + 6 = 23.
    low = glm::floor(low) - Reach;
    const glm::ivec2 size(glm::ceil(high) + Reach - low);
    std::vector<float> squaredDistances(size.x * size.y, Reach * Reach);
    std::vector<int> crossings(squaredDistances.size());
    const auto toGrid = [&](Vector2 point) { return point * texelsPerEm - low - 0.5f; };
    for (const Contour& contour : outline) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Edge edge{toGrid(contour[i]), toGrid(contour[(i + 1) % contour.size()])};
            // An edge without length, as when a contour repeats its first point at the end, would
            // make KeepNearest divide by zero.
            if (edge.from == edge.to) continue;
            KeepNearest(edge, size.x, size.y, squaredDistances);
            MarkCrossings(edge, size.x, crossings);
        }
    }

    DistanceField field{.width = size.x, .height = size.y, .origin = low / texelsPerEm};
    field.texels.reserve(crossings.size());
    int winding = 0;  // Back to 0 at the end of each row, since contours are closed.
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        winding += crossings[i];
        const float distance = std::sqrt(squaredDistances[i]) * (winding != 0 ? 1.0f : -1.0f);
        // The outline itself falls on 128, and 3 texels inside gives 127.5 + 63.75, stored as 191.
        field.texels.push_back(static_cast<std::uint8_t>(std::lround(127.5f + 127.5f * distance / Reach)));
    }
    return field;
}

}  // namespace platform
