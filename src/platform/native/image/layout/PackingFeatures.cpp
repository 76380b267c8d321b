// Two views of one scene have the same edges in nearly the same places. So the frame is cut into blocks, and each block
// of one half is looked for in the other. Stripes, bars and patterns match there too, but stripes and bars have edges
// in one direction only, and a pattern also matches at other distances than half the frame.

#include <algorithm>
#include <array>

#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/layout/Measures.h"

namespace platform::layout {
namespace {

constexpr int Side = 128;  // The frame is looked at as a square, so that its halves start at whole pixels.
constexpr int Block = 16;
constexpr int MaxParallax = 8;
constexpr int MaxRise = 3;  // Vertical parallax: of a cubemap, whose eyes lie on their sides, or of a crooked camera.
constexpr int Margin = MaxParallax;
constexpr int Stride = Side + 2 * Margin;

/// The horizontal or vertical changes of brightness, with an empty margin to search in.
class Edges {
public:
    Edges(const RgbImage& square, glm::ivec2 direction) : _values(Stride * Stride) {
        constexpr int Largest = 24;
        const auto isHalfsEnd = [](int at) { return at % (Side / 2) == 0 || at % (Side / 2) == Side / 2 - 1; };
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                if (isHalfsEnd(x) || isHalfsEnd(y)) continue;
                const int change = Luma(square.At(x + direction.x, y + direction.y)) -
                                   Luma(square.At(x - direction.x, y - direction.y));
                _values[Index({x, y})] = static_cast<std::int16_t>(std::clamp(change, -Largest, Largest));
            }
        }
    }

    /// The mean product of two blocks.
    float Product(glm::ivec2 a, glm::ivec2 b) const {
        const std::int16_t* rowA = &_values[Index(a)];
        const std::int16_t* rowB = &_values[Index(b)];
        std::array<std::int32_t, Block> sums{};
        for (int y = 0; y < Block; ++y, rowA += Stride, rowB += Stride) {
            for (int x = 0; x < Block; ++x) sums[x] += static_cast<std::int16_t>(rowA[x] * rowB[x]);
        }
        std::int32_t sum = 0;
        for (const std::int32_t column : sums) sum += column;
        return static_cast<float>(sum) / (Block * Block);
    }

    float Likeness(glm::ivec2 a, glm::ivec2 b) const {
        constexpr float Noise = 0.3f;
        return 2 * Product(a, b) / (Product(a, a) + Product(b, b) + Noise);
    }

private:
    static int Index(glm::ivec2 at) { return (at.y + Margin) * Stride + at.x + Margin; }

    std::vector<std::int16_t> _values;
};

struct Frame {
    RgbImage square;
    Edges horizontal{square, {1, 0}};
    Edges vertical{square, {0, 1}};
};

struct BlockMatch {
    float weight;  ///< Near 1 for a block with edges in both directions, near 0 for a blank or striped one.
    float horizontal;
    float vertical;
    glm::ivec2 parallax;

    float Both() const { return std::min(horizontal, vertical); }
};

BlockMatch FindBlock(const Frame& frame, glm::ivec2 block, glm::ivec2 expected) {
    glm::ivec2 best{};
    float bestProduct = -1e9f;
    const auto consider = [&](glm::ivec2 parallax) {
        const glm::ivec2 at = expected + parallax;
        const float product = frame.horizontal.Product(block, at) + frame.vertical.Product(block, at);
        if (product > bestProduct) std::tie(best, bestProduct) = std::pair(parallax, product);
    };
    consider({0, 0});
    for (int x = 1; x <= MaxParallax; ++x) consider({x, 0}), consider({-x, 0});
    const int bestX = best.x;
    for (int y = 1; y <= MaxRise; ++y) consider({0, y}), consider({0, -y});
    if (bestX != 0) consider({bestX, 1}), consider({bestX, -1});

    constexpr float Textured = 4;
    const float energy = std::min(frame.horizontal.Product(block, block), frame.vertical.Product(block, block));
    return {energy / (energy + Textured), frame.horizontal.Likeness(block, expected + best),
            frame.vertical.Likeness(block, expected + best), best};
}

/// Looks for each block of the first half at `distance` along `axis`.
std::vector<BlockMatch> FindBlocks(const Frame& frame, glm::ivec2 axis, int distance) {
    const glm::ivec2 half = glm::ivec2(Side) - axis * (Side / 2);
    std::vector<BlockMatch> matches;
    for (int y = 0; y < half.y; y += Block) {
        for (int x = 0; x < half.x; x += Block) {
            matches.push_back(FindBlock(frame, {x, y}, glm::ivec2(x, y) + axis * distance));
        }
    }
    return matches;
}

template <class Measure>
float Mean(const std::vector<BlockMatch>& matches, Measure measure) {
    float sum = 0;
    float weights = 0.1f;
    for (const BlockMatch& match : matches) {
        sum += match.weight * std::invoke(measure, match);
        weights += match.weight;
    }
    return sum / weights;
}

void DescribeMatches(const std::vector<BlockMatch>& matches, Features& features) {
    features.push_back(Mean(matches, &BlockMatch::horizontal));
    features.push_back(Mean(matches, &BlockMatch::vertical));
    for (const float least : {0.3f, 0.55f, 0.75f, 0.9f}) {
        features.push_back(Mean(matches, [&](const BlockMatch& match) { return match.Both() > least; }));
    }
    features.push_back(Mean(matches, [](const BlockMatch& match) { return match.parallax.y != 0; }));
    features.push_back(Mean(matches, [](const BlockMatch& match) { return std::abs(match.parallax.x); }) / MaxParallax);

    float evidence = 0;
    for (const BlockMatch& match : matches) evidence += match.weight;
    features.push_back(std::log1p(evidence));
}

/// The mean difference in colour between the first half and what lies `distance` further along `axis`.
float ColourDistance(const RgbImage& small, glm::ivec2 axis, int distance) {
    const glm::ivec2 half = glm::ivec2(small.width) - axis * (small.width / 2);
    float sum = 0;
    for (int y = 0; y < half.y; ++y) {
        for (int x = 0; x < half.x; ++x) {
            sum += Difference(small.At(x, y), small.At(x + axis.x * distance, y + axis.y * distance));
        }
    }
    return sum / static_cast<float>(half.x * half.y);
}

}  // namespace

Features PackingFeatures(const RgbImage& frame) {
    constexpr int SmallSide = 16;
    const Frame edges{Resize(frame, {Side, Side})};
    const RgbImage small = Resize(edges.square, {SmallSide, SmallSide});

    Features features{std::log(static_cast<float>(frame.width) / static_cast<float>(frame.height))};
    for (const bool isLeftRight : {true, false}) {
        const glm::ivec2 axis(isLeftRight, !isLeftRight);
        const std::vector<BlockMatch> matches = FindBlocks(edges, axis, Side / 2);
        DescribeMatches(matches, features);
        const float likeness = Mean(matches, &BlockMatch::Both);
        features.push_back(likeness);
        for (const int otherDistance : {Side / 4, Side / 3}) {
            features.push_back(likeness - Mean(FindBlocks(edges, axis, otherDistance), &BlockMatch::Both));
        }

        const float colourDistance = Level(ColourDistance(small, axis, SmallSide / 2));
        features.push_back(colourDistance);
        features.push_back(colourDistance - Level(ColourDistance(small, axis, SmallSide / 4)));
        features.push_back(Symmetry(frame, isLeftRight));
        MiddleSeam(frame, isLeftRight).Describe(features);
    }
    return features;
}

}  // namespace platform::layout
