// Rays from the centre find where the light ends. Around a fisheye's picture they all end at one radius, or sooner
// where the scene is dark, but never later.

#include <algorithm>
#include <array>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/native/image/layout/Measures.h"

namespace platform::layout {
namespace {

constexpr int Rays = 64;

struct Ray {
    glm::vec2 end;    ///< From the centre, in pixels.
    bool endsInside;  ///< Rather than at the frame's border.
    float rim;        ///< The brightness a little before its end.
};

int Brightness(const RgbImage& eye, glm::vec2 at) {
    const std::uint8_t* pixel = eye.At(std::clamp(static_cast<int>(at.x), 0, eye.width - 1),
                                       std::clamp(static_cast<int>(at.y), 0, eye.height - 1));
    return std::max({pixel[0], pixel[1], pixel[2]});
}

/// The brightest pixel of each corner, from the darkest corner to the brightest.
std::array<int, 4> Corners(const RgbImage& eye) {
    constexpr int Patch = 5;
    std::array<int, 4> corners{};
    for (int corner = 0; corner < 4; ++corner) {
        const glm::ivec2 origin(corner % 2 * (eye.width - Patch), corner / 2 * (eye.height - Patch));
        for (int i = 0; i < Patch * Patch; ++i) {
            corners[corner] = std::max(corners[corner], Brightness(eye, origin + glm::ivec2(i % Patch, i / Patch)));
        }
    }
    std::ranges::sort(corners);
    return corners;
}

std::vector<Ray> CastRays(const RgbImage& eye, int darkness) {
    const glm::vec2 centre = glm::vec2(eye.width, eye.height) / 2.f;
    std::vector<Ray> rays;
    for (int i = 0; i < Rays; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) * 2 * std::numbers::pi_v<float> / Rays;
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        const float border = std::min(centre.x / std::abs(direction.x), centre.y / std::abs(direction.y)) - 0.5f;
        float reach = border;
        while (reach > 1 && Brightness(eye, centre + direction * reach) <= darkness) --reach;
        const int rim = Brightness(eye, centre + direction * (reach - 3)) - darkness;
        rays.push_back({direction * reach, reach < border, static_cast<float>(std::max(rim, 0))});
    }
    return rays;
}

/// How well the rays' ends lie on a ring that has the shape of an ellipse with these half axes.
void DescribeRing(const std::vector<Ray>& rays, glm::vec2 halfAxes, Features& features) {
    const auto radiusOf = [&](const Ray& ray) { return glm::length(ray.end / halfAxes); };
    std::vector<float> radii{0};
    for (const Ray& ray : rays) {
        if (ray.endsInside) radii.push_back(radiusOf(ray));
    }
    std::ranges::sort(radii);
    const float radius = std::max(radii[radii.size() * 3 / 4], 0.1f);

    const auto share = [&](auto holds) { return static_cast<float>(std::ranges::count_if(rays, holds)) / Rays; };
    features.push_back(std::min(radius, 2.f));
    features.push_back(std::clamp(radius, 0.8f, 1.f));
    for (const float tolerance : {0.02f, 0.06f}) {
        features.push_back(
            share([&](const Ray& ray) { return ray.endsInside && std::abs(radiusOf(ray) / radius - 1) < tolerance; }));
    }
    features.push_back(share([&](const Ray& ray) { return radiusOf(ray) > 1.08f * radius; }));
    features.push_back(share([&](const Ray& ray) { return ray.endsInside && radiusOf(ray) < 0.85f * radius; }));
}

}  // namespace

void DescribeDisc(const RgbImage& eye, Features& features) {
    constexpr int BrightestGround = 48;
    const std::array<int, 4> corners = Corners(eye);
    const int ground = corners[2];  // One corner may hold a logo.
    features.push_back(std::log(static_cast<float>(ground + 8)));
    features.push_back(std::log1p(static_cast<float>(ground - corners[0])));

    const glm::vec2 half = glm::vec2(eye.width, eye.height) / 2.f;
    for (const int margin : {2, 12}) {
        const std::vector<Ray> rays = CastRays(eye, std::min(ground, BrightestGround) + margin);
        float inside = 0;
        float rim = 0;
        for (const Ray& ray : rays) {
            inside += ray.endsInside;
            rim += ray.endsInside ? ray.rim : 0;
        }
        features.push_back(inside / Rays);
        features.push_back(std::log1p(rim / (inside + 1)));
        DescribeRing(rays, glm::vec2(std::min(half.x, half.y)), features);
        DescribeRing(rays, half, features);  // A disc that was stretched with its frame.
    }
}

}  // namespace platform::layout
