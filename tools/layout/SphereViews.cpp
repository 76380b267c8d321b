// Directions have x to the right, y up and z ahead.

#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "View.h"

namespace training {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

/// What an eye sees in a direction, which has length 1.
using Surround = std::function<Colour(glm::vec3 direction, float eye)>;

glm::vec3 Direction(float longitude, float latitude) {
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), std::cos(latitude) * std::cos(longitude)};
}

glm::vec3 SphereDirection(glm::vec2 at, float width = 2 * Pi, float height = Pi) {
    return Direction((at.x - 0.5f) * width, (0.5f - at.y) * height);
}

Surround Turned(const RgbImage& sphere, Dice& dice, float tilt) {
    const glm::vec3 angles{dice.Around(tilt), dice.Chance(0.2f) ? 0 : dice.Around(Pi), dice.Around(tilt / 2)};
    const glm::mat3 rotation = glm::mat3_cast(glm::quat(angles));
    const float parallax = dice.Draw<float>({{0, 1}, {dice.Between(0, 0.004f), 5}, {dice.Between(0, 0.014f), 4}});
    return [=, &sphere, depth = AnyDepth(dice)](glm::vec3 direction, float eye) {
        const glm::vec3 d = rotation * direction;
        const float shift = eye == 0 ? 0 : eye * parallax * depth(direction);
        const float latitude = std::asin(std::clamp(d.y, -1.f, 1.f));
        return Sample(sphere, {0.5f + std::atan2(d.x, d.z) / (2 * Pi) + shift, 0.5f - latitude / Pi}, true);
    };
}

/// Cameras hide their tripod, and some their blind spot overhead, under a plain cap or a logo.
Surround Capped(const Surround& surround, const Scenes& scenes, Dice& dice) {
    const glm::vec2 limits{-std::cos(dice.Between(0.1f, 0.7f)),
                           dice.Chance(0.3f) ? std::cos(dice.Between(0.1f, 0.5f)) : 2};
    const Colour colour = AnyColour(dice);
    const RgbImage* logo = dice.Chance(0.4f) ? &dice.Pick(scenes.documents) : nullptr;
    return [=](glm::vec3 d, float eye) {
        if (d.y > limits[0] && d.y < limits[1]) return surround(d, eye);
        return logo ? Sample(*logo, 0.5f + 0.4f * glm::vec2(d.x, d.z)) : colour;
    };
}

Surround AnySurround(const Scenes& scenes, Dice& dice) {
    const RgbImage& sphere = dice.Pick(dice.Chance(0.65f) ? scenes.spheres : scenes.madeSpheres);
    const Surround surround = Turned(sphere, dice, dice.Draw<float>({{0, 4}, {0.25f, 4}, {Pi / 2, 2}}));
    return dice.Chance(0.12f) ? Capped(surround, scenes, dice) : surround;
}

}  // namespace

View AnySphere(const Scenes& scenes, Dice& dice) {
    // A stitch is seldom perfect, and the exposure may differ between the two ends.
    const float drift = dice.Chance(0.15f) ? dice.Around(0.06f) : 0;
    const float height = dice.Chance(0.12f) ? dice.Between(0.85f, 1) * Pi : Pi;
    return [=, surround = AnySurround(scenes, dice)](glm::vec2 at, float eye) {
        return surround(SphereDirection(at, 2 * Pi, height), eye) * (1 + drift * at.x);
    };
}

View AnyDome(const Scenes& scenes, Dice& dice) {
    // A lens that sees less than half the sphere leaves a black rim.
    const float rim = dice.Chance(0.3f) ? dice.Between(0, 0.3f) : -1;
    const float softness = dice.Between(0.01f, 0.12f);
    const float width = dice.Chance(0.8f) ? Pi : dice.Between(0.9f, 1.1f) * Pi;
    return [=, surround = AnySurround(scenes, dice)](glm::vec2 at, float eye) {
        const glm::vec3 direction = SphereDirection(at, width);
        return surround(direction, eye) * glm::smoothstep(rim, rim + softness, direction.z);
    };
}

View AnyFisheye(const Scenes& scenes, Dice& dice, float aspect, bool isStereo) {
    const float largest = std::max(aspect, 1 / aspect) > 1.25f ? 1.4f : 1.12f;
    const float radius = dice.Draw<float>({{1, 4}, {dice.Between(0.88f, 1.05f), 3}, {dice.Between(1, largest), 3}});
    const glm::vec2 scale = 2.f * glm::max(glm::vec2(aspect, 1 / aspect), 1.f) / radius;
    const glm::vec2 centre =
        0.5f + glm::vec2{dice.Around(0.02f), dice.Around(0.02f)} * (dice.Chance(0.35f) ? 1.f : 0.f);
    const float softness = dice.Chance(0.6f) ? 0.005f : dice.Between(0.01f, 0.15f);
    // Lenses are sold as 180, 190, 200 and 220 degrees, and each is a little off.
    const float halfAngle =
        glm::radians(dice.Chance(0.5f) ? dice.Between(85, 112)
                                       : dice.Draw<float>({{90, 3}, {95, 2}, {100, 2}, {110, 2}}) + dice.Around(1.5f));
    const Colour ground(dice.Chance(0.6f) ? 0 : dice.Between(0, 22));
    const View photo = dice.Chance(0.15f) ? AnyPhoto(scenes, dice, 1) : nullptr;
    // The second of two lenses sits a little apart and askew, and one or both darken towards the rim.
    const bool isOff = isStereo && dice.Chance(0.6f);
    const glm::vec2 shift = isOff ? glm::vec2{dice.Around(0.012f), dice.Around(0.012f)} : glm::vec2(0);
    const float turn = isOff ? glm::radians(dice.Around(2.5f)) : 0;
    const float grow = isOff ? 1 + dice.Around(0.015f) : 1;
    const glm::vec2 vignette =
        dice.Chance(0.4f) ? glm::vec2{dice.Between(0, 0.5f), dice.Between(0, 0.5f)} : glm::vec2(0);
    // A picture made from a sphere, rather than by a lens, may go on beyond the lens's circle to the frame's edges.
    const bool fills = isStereo && dice.Chance(0.4f);
    // Such pictures are mostly made at 180 degrees, where the edges bend least and the circle is hardest to see.
    const float shownAngle = fills && dice.Chance(0.5f) ? glm::radians(90 + dice.Around(2)) : halfAngle;
    return [=, surround = AnySurround(scenes, dice)](glm::vec2 at, float eye) {
        const bool isSecond = eye > 0;
        const glm::vec2 moved = at - centre - (isSecond ? shift : glm::vec2(0));
        const float c = std::cos(isSecond ? turn : 0);
        const float s = std::sin(isSecond ? turn : 0);
        const glm::vec2 offset =
            glm::vec2(c * moved.x - s * moved.y, s * moved.x + c * moved.y) * scale * (isSecond ? grow : 1);
        const float r = std::max(glm::length(offset), 1e-4f);
        if (r >= 1 && !fills) return ground;
        const float angle = std::min(r * shownAngle, 0.98f * Pi);
        const glm::vec2 side = offset / r * std::sin(angle);
        const Colour seen = photo ? photo(0.5f + offset * (0.3f + 0.2f * r * r), eye)
                                  : surround({side.x, -side.y, std::cos(angle)}, eye);
        const Colour shaded = seen * (1 - (isSecond ? vignette.y : vignette.x) * r * r);
        if (fills) return shaded;
        return glm::mix(glm::max(shaded, ground), ground, glm::smoothstep(1 - softness, 1.f, r));
    };
}

View AnyCubemap(const Scenes& scenes, Dice& dice) {
    // For left, front, right, bottom, back and top: where the face's right, its down and its centre point.
    static const std::array<glm::mat3, 6> Faces{{
        {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    // Encoders pad the outline of each strip with a few pixels of what lies beyond it.
    const float padding = dice.Chance(0.5f) ? 0 : dice.Between(0, 0.012f);
    return [=, surround = AnySurround(scenes, dice)](glm::vec2 at, float eye) {
        const int row = at.y >= 0.5f;
        const glm::vec2 strip =
            glm::vec2(3 * at.x, 2 * at.y - static_cast<float>(row)) * (1.f + padding * glm::vec2(0.67f, 2)) - padding;
        const int column = std::clamp(static_cast<int>(strip.x), 0, 2);
        const glm::vec2 onFace = glm::tan((strip - glm::vec2(column, 0) - 0.5f) * (Pi / 2));
        return surround(glm::normalize(Faces[3 * row + column] * glm::vec3(onFace, 1)), eye);
    };
}

View AnyViewOfSphere(const Scenes& scenes, Dice& dice, float aspect) {
    const glm::vec2 extent =
        2 * std::tan(glm::radians(dice.Between(32, 58))) * glm::min(glm::vec2(aspect, 1 / aspect), 1.f);
    return [=, surround = Turned(dice.Pick(scenes.spheres), dice, 0.3f)](glm::vec2 at, float eye) {
        return surround(glm::normalize(glm::vec3((at - 0.5f) * extent * glm::vec2(1, -1), 1)), eye);
    };
}

View AnyPanorama(const Scenes& scenes, Dice& dice, float aspect) {
    const float width = std::min(aspect * glm::radians(dice.Between(50, 115)), aspect > 2.8f ? 2 * Pi : 1.5f * Pi);
    return [=, surround = Turned(dice.Pick(scenes.spheres), dice, 0.1f)](glm::vec2 at, float eye) {
        return surround(SphereDirection(at, width, width / aspect), eye);
    };
}

namespace {

/// A panorama put together from a turn of the camera has pictures only round the horizon: its sky and ground are an
/// even blur, which shows none of the stretching that tells a sphere's poles.
RgbImage WithSoftPoles(RgbImage sphere, Dice& dice) {
    RgbImage blurred = sphere;
    const int radius = static_cast<int>(dice.Between(8, 30));
    const auto blur = [&](bool alongRows) {
        const RgbImage from = blurred;
        const int count = alongRows ? from.width : from.height;
        for (int y = 0; y < from.height; ++y) {
            for (int x = 0; x < from.width; ++x) {
                glm::vec3 sum(0);
                for (int step = -radius; step <= radius; ++step) {
                    const int along = (alongRows ? x : y) + step;
                    const int wrapped = alongRows ? (along + count) % count : std::clamp(along, 0, count - 1);
                    const std::uint8_t* bytes = alongRows ? from.At(wrapped, y) : from.At(x, wrapped);
                    sum += glm::vec3(bytes[0], bytes[1], bytes[2]);
                }
                for (int c = 0; c < 3; ++c) blurred.At(x, y)[c] = static_cast<std::uint8_t>(sum[c] / (2 * radius + 1));
            }
        }
    };
    for (int pass = 0; pass < 2; ++pass) {
        blur(true);
        blur(false);
    }
    const float top = dice.Between(0.12f, 0.45f) * Pi;
    const float bottom = dice.Between(0.12f, 0.45f) * Pi;
    const float softness = dice.Between(0.01f, 0.1f) * Pi;
    for (int y = 0; y < sphere.height; ++y) {
        const float latitude = (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(sphere.height)) * Pi;
        const float edge = latitude > 0 ? top : bottom;
        const float soft = glm::smoothstep(edge - softness, edge + softness, std::abs(latitude));
        for (int x = 0; x < sphere.width; ++x) {
            for (int c = 0; c < 3; ++c)
                sphere.At(x, y)[c] = static_cast<std::uint8_t>(
                    glm::mix(static_cast<float>(sphere.At(x, y)[c]), static_cast<float>(blurred.At(x, y)[c]), soft));
        }
    }
    return sphere;
}

}  // namespace

RgbImage MakeSphere(const Scenes& scenes, Dice& dice) {
    std::array<View, 6> sides;
    for (View& side : sides) side = dice.Chance(0.5f) && sides[0] ? sides[0] : AnyPhoto(scenes, dice, 1);
    const float crispness = dice.Between(4, 40);
    const glm::vec3 room{dice.Between(0.5f, 1.5f), dice.Between(0.7f, 2), dice.Between(0.5f, 1.5f)};
    const View sphere = [&](glm::vec2 at, float) {
        const glm::vec3 d = SphereDirection(at) * room;
        const glm::vec3 reach = glm::max(glm::abs(d), 1e-4f);
        const glm::vec3 weights = glm::pow(reach / std::max({reach.x, reach.y, reach.z}), glm::vec3(crispness));
        const std::array<glm::vec2, 3> onSide{{{d.z, -d.y}, {d.x, d.z}, {d.x, -d.y}}};
        Colour sum(0);
        for (int axis = 0; axis < 3; ++axis) {
            if (weights[axis] < 0.002f) continue;
            const glm::vec2 place = glm::clamp(0.5f + 0.4f * onSide[axis] / reach[axis], 0.f, 1.f);
            sum += weights[axis] * sides[2 * axis + (d[axis] > 0)](place, 0);
        }
        return sum / (weights.x + weights.y + weights.z);
    };
    RgbImage made = Render(sphere, {640, 320});
    return dice.Chance(0.5f) ? WithSoftPoles(std::move(made), dice) : made;
}

}  // namespace training
