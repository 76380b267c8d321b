// Follows the slant of the edges from one cell of the picture to the next along them.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/native/image/layout/Measures.h"

namespace platform::layout {
namespace {

struct Cell {
    float xx = 0;
    float xy = 0;
    float yy = 0;
    float points = 0;
};

/// Square cells of one size, from the top left, with the sums of their pixels' changes of light.
struct Grid {
    int side;
    int columns;
    int rows;
    std::vector<Cell> cells;
};

Grid GridOf(const RgbImage& eye, int cellsHigh) {
    const int side = std::max(eye.height / cellsHigh, 4);
    const int columns = eye.width / side;
    const int rows = eye.height / side;
    return {side, columns, rows, std::vector<Cell>(static_cast<std::size_t>(std::max(columns * rows, 0)))};
}

/// The lightness of each pixel, row by row.
std::vector<int> LumaOf(const RgbImage& eye) {
    std::vector<int> luma(static_cast<std::size_t>(eye.width) * static_cast<std::size_t>(eye.height));
    for (int y = 0; y < eye.height; ++y) {
        for (int x = 0; x < eye.width; ++x) luma[(y * eye.width) + x] = Luma(eye.At(x, y));
    }
    return luma;
}

void Fill(Grid& grid, const std::vector<int>& luma, ImageSize size) {
    const int w = size.width;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            Cell& cell = grid.cells[(row * grid.columns) + column];
            // The picture's outermost pixels have no neighbour on one side.
            for (int y = std::max(row * grid.side, 1); y < std::min((row + 1) * grid.side, size.height - 1); ++y) {
                for (int x = std::max(column * grid.side, 1); x < std::min((column + 1) * grid.side, w - 1); ++x) {
                    const int at = (y * w) + x;
                    const auto dx = static_cast<float>(luma[at + 1] - luma[at - 1]);
                    const auto dy = static_cast<float>(luma[at + w] - luma[at - w]);
                    cell.xx += dx * dx;
                    cell.xy += dx * dy;
                    cell.yy += dy * dy;
                    ++cell.points;
                }
            }
        }
    }
}

void Describe(const RgbImage& eye, const Grid& grid, Features& features) {
    constexpr float Faint = 16;
    constexpr float Dominance = 2;  // How much more strongly the edges of a cell must run one way than the other.
    constexpr float Kink = 0.4f;
    const auto& [side, columns, rows, cells] = grid;

    struct Band {
        float bowed = 0;  ///< The change of slant, signed.
        float total = 0;  ///< The same, unsigned.
        float weight = 0;
    };
    // [along the rows or up and down][near the middle or towards the edges]
    std::array<std::array<Band, 2>, 2> bands{};
    // The slant of a cell's edges, along the direction in which they run, and how clearly they run so.
    const auto slant = [&](int column, int row, bool isAlongRows) -> std::pair<float, float> {
        if (column < 0 || row < 0 || column >= columns || row >= rows) return {0, 0};
        const Cell& cell = cells[(row * columns) + column];
        const float across = isAlongRows ? cell.yy : cell.xx;  // Edges along the rows change across them.
        const float along = isAlongRows ? cell.xx : cell.yy;
        if (across < Dominance * along) return {0, 0};
        return {-cell.xy / (across + Faint), (across - along) / (across + along + Faint * cell.points)};
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const glm::vec2 offset =
                (glm::vec2(column, row) + 0.5f) * static_cast<float>(side) / glm::vec2(eye.width, eye.height) * 2.f -
                1.f;
            for (const bool isAlongRows : {true, false}) {
                if (slant(column, row, isAlongRows).second == 0) continue;
                const glm::ivec2 step = isAlongRows ? glm::ivec2(1, 0) : glm::ivec2(0, 1);
                const auto [before, clearBefore] = slant(column - step.x, row - step.y, isAlongRows);
                const auto [after, clearAfter] = slant(column + step.x, row + step.y, isAlongRows);
                const float clarity = std::min(clearBefore, clearAfter);
                if (clarity == 0) continue;
                // A corner, where two edges meet, or two edges that merely lie side by side, change more at once
                // than any projection bends one edge.
                if (std::abs(after - before) > Kink) continue;
                const float distance = isAlongRows ? offset.y : offset.x;  // From the line that stays straight.
                const float change = (after - before) * (distance < 0 ? 1.f : -1.f);
                Band& band = bands[isAlongRows ? 0 : 1][std::abs(distance) > 0.5f];
                band.bowed += clarity * change;
                band.total += clarity * std::abs(change);
                band.weight += clarity;
            }
        }
    }
    for (const auto& direction : bands) {
        for (const Band& band : direction) {
            constexpr float Prior = 2;  // Cells of no bending, so that a band with few edges says little.
            features.push_back(band.bowed / (band.total + 0.1f * Prior));
            features.push_back(band.bowed / (band.weight + Prior));
        }
    }
}

}  // namespace

void DescribeCurving(const RgbImage& eye, Features& features) {
    // Small cells see the sharp bends near a dome's poles and a lens's rim, large ones the gentle bends near the
    // horizon.
    const std::vector<int> luma = LumaOf(eye);
    for (const int cellsHigh : {14, 8}) {
        Grid grid = GridOf(eye, cellsHigh);
        Fill(grid, luma, eye.Size());
        Describe(eye, grid, features);
    }
}

}  // namespace platform::layout
