/*
 * Turns views, which are functions from a point and an eye to a colour, into pixels, and supplies
 * parts for building them. Render calls a view once per pixel, while Sample reads a picture at a
 * fractional position. The random helpers draw from the caller's Dice, so the order of their calls
 * affects what they return.
 */
#include "View.h"

#include <array>
#include <cmath>

namespace training {

Colour Sample(const RgbImage& image, glm::vec2 at, bool wraps) {
    // Pixel centres lie at half positions: in a picture 4 wide, 0.5 becomes 1.5, an even blend of
    // pixels 1 and 2.
    const glm::vec2 place = at * glm::vec2(image.width, image.height) - 0.5f;
    // Floor, unlike a plain cast, takes -0.5 to -1, which keeps the blend weight between 0 and 1.
    const glm::ivec2 first(glm::floor(place));
    const glm::vec2 rest = place - glm::vec2(first);
    const auto pixel = [&](int x, int y) {
        // The added widths keep the remainder from going negative: at width 100, -1 becomes 99.
        // Rows are clamped even when columns wrap.
        x = wraps ? (x + 2 * image.width) % image.width : std::clamp(x, 0, image.width - 1);
        const std::uint8_t* bytes = image.At(x, std::clamp(y, 0, image.height - 1));
        return Colour(bytes[0], bytes[1], bytes[2]);
    };
    return glm::mix(glm::mix(pixel(first.x, first.y), pixel(first.x + 1, first.y), rest.x),
                    glm::mix(pixel(first.x, first.y + 1), pixel(first.x + 1, first.y + 1), rest.x), rest.y);
}

RgbImage Render(const View& view, ImageSize size, float eye) {
    RgbImage image = RgbImage::OfSize(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Colour colour = view((glm::vec2(x, y) + 0.5f) / glm::vec2(size.width, size.height), eye);
            // Clamping comes first because casting an out-of-range float to a byte is undefined.
            // Fractions are dropped.
            for (int c = 0; c < 3; ++c)
                image.At(x, y)[c] = static_cast<std::uint8_t>(std::clamp(colour[c], 0.f, 255.f));
        }
    }
    return image;
}

Colour AnyColour(Dice& dice) {
    const float grey = dice.Draw<float>({{0, 2}, {255, 2}, {dice.Between(0, 255), 4}});
    const Colour hue{dice.Between(0, 255), dice.Between(0, 255), dice.Between(0, 255)};
    return glm::mix(Colour(grey), hue, dice.Chance(0.5f) ? 0 : dice.Between(0, 1));
}

std::function<float(glm::vec3)> AnyDepth(Dice& dice) {
    struct Object {
        glm::vec3 centre;
        float radius;
        float nearness;
    };
    const auto anyPoint = [&] { return glm::vec3{dice.Around(1), dice.Around(1), dice.Between(0, 1)}; };
    std::array<Object, 4> objects;
    for (Object& object : objects) object = {anyPoint(), dice.Between(0.2f, 0.9f), dice.Between(0, 0.7f)};
    const glm::vec3 slope = anyPoint() * glm::vec3(0.2f, 0.5f, 0);
    const float offset = dice.Around(0.7f);
    // Captures copies, as the locals are gone when this runs. Nothing is drawn here, so a point
    // has the same depth on every call.
    return [=](glm::vec3 point) {
        float nearest = 0;
        for (const Object& object : objects) {
            const glm::vec3 away = point - object.centre;
            // Overlapping objects don't add up: 0.3 and 0.6 give 0.6. Outside them all, nearest
            // stays 0.
            if (glm::dot(away, away) < object.radius * object.radius) nearest = std::max(nearest, object.nearness);
        }
        return offset + glm::dot(slope, point) + nearest;
    };
}

}  // namespace training
