/*
 * Makes random flat pictures as Views, which are functions from a place in the frame (0 to 1 each
 * way) and an eye to a colour. Each maker draws its choices from the dice first and the returned
 * function only replays them, so both eyes see the same scene and places may be asked for in any
 * order. AnyPhoto supplies the content that the other makers frame, fold, tile or shade, and
 * AnyLookalike and AnyStereoFilm choose among them by weight. Views may refer to the pictures in
 * Scenes, which must outlive them.
 */
#include <cmath>

#include "View.h"

namespace training {
namespace {

using Maker = View (*)(const Scenes&, Dice&, float aspect);

bool IsInside(glm::vec2 at) {
    return at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
}

View AnyCrop(const RgbImage& image, Dice& dice, float aspect) {
    // The crop's width over its height, in shares of the image. A 1600x800 image and an aspect of
    // 1 give 0.5, so the largest crop is half the width and the full height, which is square in
    // pixels.
    const float shape = aspect * static_cast<float>(image.height) / static_cast<float>(image.width);
    const glm::vec2 size =
        glm::min(glm::vec2(shape, 1 / shape), 1.f) * (dice.Chance(0.45f) ? 1 : dice.Between(0.45f, 1));
    // What the crop leaves free is the room it can move in, so it stays within the image.
    const glm::vec2 origin = (1.f - size) * glm::vec2{dice.Between(0, 1), dice.Between(0, 1)};
    const float parallax = dice.Draw<float>({{0, 1}, {dice.Between(0, 0.015f), 5}, {dice.Between(0, 0.05f), 4}});
    const float rise = dice.Chance(0.2f) ? dice.Around(0.008f) : 0;
    // The depth is made once, with the view, so both eyes are shifted by the same relief. The
    // image is held by reference.
    return [=, &image, depth = AnyDepth(dice)](glm::vec2 at, float eye) {
        // Eye 0 is the view without depth. Eyes of opposite sign shift opposite ways, and the rise
        // sets one higher than the other, as a badly aligned camera would.
        if (eye != 0) at += eye * glm::vec2(parallax * depth({2.f * at - 1.f, 0.5f}), rise);
        return Sample(image, origin + at * size);
    };
}

/// `inner` in the middle, at that share of the width and height.
View Framed(View inner, glm::vec2 share, View ground, glm::vec2 centre = glm::vec2(0.5f)) {
    return [=](glm::vec2 at, float eye) {
        // With a share of 0.5 in the middle, 0.25 to 0.75 of the frame becomes 0 to 1 of the inner
        // view. A share above 1 cuts the inner view's edges off.
        const glm::vec2 within = (at - centre) / share + 0.5f;
        return IsInside(within) ? inner(within, eye) : ground(at, eye);
    };
}

View Plain(Colour colour) {
    return [=](glm::vec2, float) { return colour; };
}

View AnyGround(Dice& dice) {
    const Colour from = AnyColour(dice);
    // Half of the grounds have one colour throughout, whatever the kind of gradient.
    const Colour to = dice.Chance(0.5f) ? from : AnyColour(dice);
    const int kind = dice.Below(4);
    return [=](glm::vec2 at, float) {
        // Down, across, diagonal and outwards from the middle. The 1.4 brings the corners, about
        // 0.71 away, to nearly 1.
        const float along[] = {at.y, at.x, (at.x + at.y) / 2, 1.4f * glm::length(at - 0.5f)};
        return glm::mix(from, to, along[kind]);
    };
}

View Barred(const Scenes& scenes, Dice& dice, float aspect) {
    const glm::vec2 bars{dice.Between(0.3f, 0.97f), dice.Between(0.55f, 0.98f)};
    const auto share = dice.Draw<glm::vec2>({{{1, bars.y}, 6}, {{bars.x, 1}, 3}, {bars, 2}});
    const Colour colour = dice.Chance(0.8f) ? Colour(dice.Chance(0.7f) ? 0 : dice.Between(0, 20)) : AnyColour(dice);
    // Keeps the content unstretched: a frame of 1.78 with a share of 1 by 0.75 needs a picture of
    // 2.37.
    const float innerAspect = aspect * share.x / share.y;
    // AnyLookalike can choose Barred again, so bars may nest. Only chance ends this, and the high
    // share of plain photos keeps it short.
    const View inner =
        dice.Chance(0.8f) ? AnyPhoto(scenes, dice, innerAspect) : AnyLookalike(scenes, dice, innerAspect);
    return Framed(inner, share, Plain(colour));
}

View Letterboxed(const Scenes& scenes, Dice& dice, float aspect) {
    const glm::vec2 share{dice.Chance(0.7f) ? 1 : dice.Between(0.7f, 0.97f), dice.Between(0.7f, 0.97f)};
    return Framed(AnyPhoto(scenes, dice, aspect * share.x / share.y), share, Plain(Colour(0)));
}

View Mirrored(const Scenes& scenes, Dice& dice, float aspect) {
    const auto axes = dice.Draw<glm::bvec2>({{{true, false}, 6}, {{false, true}, 3}, {{true, true}, 1}});
    // Folding across halves the width that the photo has to fill, and folding down halves the
    // height, so the aspect follows.
    const View half = AnyPhoto(scenes, dice, aspect * (axes.x ? 0.5f : 1) * (axes.y ? 2 : 1));
    const View other = AnyPhoto(scenes, dice, aspect);
    const float unlikeness = dice.Chance(0.3f) ? dice.Between(0, 0.2f) : 0;
    return [=](glm::vec2 at, float eye) {
        // On a mirrored axis, 0.25 and 0.75 both read 0.5 of the photo, and the middle reads its
        // far edge. The other axis is left as it is.
        const Colour colour = half(glm::mix(at, 1.f - glm::abs(2.f * at - 1.f), axes), eye);
        // A faint second photo, which is not folded, keeps the halves from matching exactly.
        return unlikeness > 0 ? glm::mix(colour, other(at, eye), unlikeness) : colour;
    };
}

View Tiled(const Scenes& scenes, Dice& dice, float aspect) {
    const auto count = [&] { return static_cast<float>(3 + dice.Below(10)); };
    const glm::vec2 tiles{count(), count()};
    const View tile = AnyPhoto(scenes, dice, aspect * tiles.y / tiles.x);
    // Each tile shows only the part of the photo from 0.3 to 0.6 each way, an even enlargement
    // that keeps its shape.
    return [=](glm::vec2 at, float eye) { return tile(0.3f * glm::fract(at * tiles) + 0.3f, eye); };
}

View SplitScreen(const Scenes& scenes, Dice& dice, float aspect) {
    const auto grid = dice.Draw<glm::ivec2>({{{2, 1}, 3}, {{1, 2}, 3}, {{2, 2}, 1}, {{3, 2}, 3}});
    // At 1 the panes touch. Below that each one shrinks about its own middle and the ground shows
    // between them.
    const float gutter = dice.Chance(0.3f) ? dice.Between(0.85f, 0.98f) : 1;
    const View ground = Plain(AnyColour(dice));
    std::vector<View> panes;
    while (std::ssize(panes) < grid.x * grid.y) {
        const View photo = AnyPhoto(scenes, dice, aspect * static_cast<float>(grid.y) / static_cast<float>(grid.x));
        panes.push_back(Framed(photo, glm::vec2(gutter), ground));
    }
    return [=](glm::vec2 at, float eye) {
        // The far edge needs the clamp: at 1 with 3 columns the pane would be 3, past the last.
        // Panes are stored row by row, so in a 3 by 2 grid the place (0.5, 0.75) falls in the
        // middle of pane 4.
        const glm::ivec2 pane = glm::clamp(glm::ivec2(at * glm::vec2(grid)), glm::ivec2(0), grid - 1);
        return panes[pane.y * grid.x + pane.x](at * glm::vec2(grid) - glm::vec2(pane), eye);
    };
}

/// Lines of specks that look like writing at the size of a thumbnail.
View Written(View ground, Dice& dice) {
    const Colour ink = AnyColour(dice);
    const glm::vec2 margin{dice.Between(0.05f, 0.35f), dice.Between(0.05f, 0.46f)};
    const float lineHeight = dice.Between(0.04f, 0.16f);
    const bool isCentred = dice.Chance(0.5f);
    // A hash of two whole numbers and a seed, from 0 to 1. Dice would give another answer each
    // time a place is asked for. The unsigned arithmetic may wrap freely.
    const auto noise = [seed = dice.Below(1 << 20)](int a, int b) {
        const std::uint32_t mixed = (static_cast<std::uint32_t>(a) * 73856093u ^ b * 19349663u ^ seed) * 2654435761u;
        return static_cast<float>((mixed ^ mixed >> 15) * 2246822519u >> 24) / 255;
    };
    return [=](glm::vec2 at, float eye) {
        // The whole part is the number of the line and the fraction is the height within it.
        const float lines = (at.y - margin.y) / lineHeight;
        // Each line fills 30 to 100 percent of the width between the margins. The -1 keeps this
        // draw apart from those of the specks, whose rows count from 0.
        const float length = (1 - 2 * margin.x) * (0.3f + 0.7f * noise(static_cast<int>(lines), -1));
        const float start = isCentred ? 0.5f - length / 2 : margin.x;
        const glm::ivec2 speck(at / lineHeight * glm::vec2(16, 7));
        // Writing takes up the first 55 percent of a line's height and the rest is the gap. The
        // eye plays no part, so the ink lies flat while the ground behind it may have depth.
        const bool isInk = lines > 0 && at.y < 1 - margin.y && glm::fract(lines) < 0.55f && at.x > start &&
                           at.x < start + length && noise(speck.x, speck.y) < 0.45f;
        return isInk ? ink : ground(at, eye);
    };
}

View Slide(const Scenes& scenes, Dice& dice, float aspect) {
    View slide = AnyGround(dice);
    for (int bands = dice.Below(3); bands > 0; --bands) {
        // Each layer wraps the slide so far, so later ones cover earlier ones. The width of 1.1
        // makes a band reach both sides.
        slide = Framed(AnyGround(dice), {1.1f, dice.Between(0.02f, 0.35f)}, slide, {0.5f, dice.Between(0, 1)});
    }
    for (int boxes = dice.Below(4); boxes > 0; --boxes) {
        const glm::vec2 share{dice.Between(0.1f, 0.7f), dice.Between(0.1f, 0.7f)};
        const View content = dice.Chance(0.5f) ? AnyPhoto(scenes, dice, aspect * share.x / share.y) : AnyGround(dice);
        slide = Framed(content, share, slide, 0.5f + glm::vec2{dice.Around(0.3f), dice.Around(0.3f)});
    }
    return dice.Chance(0.8f) ? Written(slide, dice) : slide;
}

/// A moon, a face in a spotlight, or an old lens: light in the middle and darkness round it.
View Spotlit(const Scenes& scenes, Dice& dice, float aspect) {
    const View photo = AnyPhoto(scenes, dice, aspect);
    const bool isDisc = dice.Chance(0.35f);
    const float outer = isDisc ? dice.Between(0.2f, 0.8f) : dice.Between(0.7f, 2.2f);
    // A disc has an almost sharp edge, while a spotlight fades over more than half of its radius.
    const float inner = isDisc ? outer - 0.02f : outer * dice.Between(0, 0.45f);
    const glm::vec2 centre = 0.5f + glm::vec2{dice.Around(0.2f), dice.Around(0.1f)} * dice.Between(0, 1);
    // For an aspect of 2 the scale is 4 by 2, so a radius of 1 is a true circle touching top and
    // bottom. With 1 in place of the aspect it becomes an ellipse that touches all four sides.
    const glm::vec2 scale = 2.f * glm::max(glm::vec2(isDisc || dice.Chance(0.5f) ? aspect : 1, 1 / aspect), 1.f);
    const float floor = isDisc || dice.Chance(0.4f) ? 0 : dice.Between(0, 0.3f);
    return [=](glm::vec2 at, float eye) {
        return photo(at, eye) * glm::mix(1.f, floor, glm::smoothstep(inner, outer, glm::length((at - centre) * scale)));
    };
}

/// A planet, a ball or a dial that fills the frame. It is round like a fisheye's picture, but holds no scene.
View Ball(const Scenes& scenes, Dice& dice, float aspect) {
    const View shading = AnyGround(dice);
    const View markings = AnyPhoto(scenes, dice, 1);
    const Colour tint{dice.Between(40, 255), dice.Between(40, 255), dice.Between(40, 255)};
    const float contrast = dice.Between(0, 0.12f);
    // Measures from the middle in radii of the ball. Divisors above 1 make the ball larger than
    // the frame's shorter side, which then cuts it off.
    const glm::vec2 scale = 2.f * glm::max(glm::vec2(aspect, 1 / aspect), 1.f) / dice.Between(0.8f, 1.4f);
    return [=](glm::vec2 at, float eye) {
        const glm::vec2 offset = (at - 0.5f) * scale;
        if (glm::length(offset) > 1) return Colour(0);
        // The square round the ball takes the whole photo, blended in faintly so that the markings
        // hardly show.
        return glm::mix((tint + shading(at, eye)) / 2.f, markings(0.5f + offset / 2.f, eye), contrast);
    };
}

/// One thing of any outline on a plain ground: a singer on a dark stage, a product, an emblem.
View Subject(const Scenes& scenes, Dice& dice, float aspect) {
    const View photo = AnyPhoto(scenes, dice, aspect);
    const View ground = dice.Chance(0.5f) ? Plain(Colour(dice.Between(-10, 15))) : AnyGround(dice);
    const glm::vec2 centre = 0.5f + glm::vec2{dice.Around(0.1f), dice.Around(0.1f)};
    const glm::vec2 size{dice.Between(0.1f, 0.5f), dice.Between(0.15f, 0.55f)};
    const glm::vec3 lobes{dice.Between(0.12f, 0.3f), dice.Around(0.2f), dice.Around(0.15f)};
    const glm::vec3 phases{dice.Around(3), dice.Around(3), dice.Around(3)};
    const float softness = dice.Between(0.02f, 0.6f);
    return [=](glm::vec2 at, float eye) {
        const glm::vec2 offset = (at - centre) / size;
        // The radius at each angle. The multiples 3, 4 and 7 must be whole, or the outline would
        // break where the angle jumps from pi to -pi.
        const float outline =
            1 + glm::dot(lobes, glm::sin(std::atan2(offset.y, offset.x) * glm::vec3(3, 4, 7) + phases));
        return glm::mix(photo(at, eye), ground(at, eye),
                        glm::smoothstep(1 - softness, 1.f, glm::length(offset) / outline));
    };
}

/// Sky, sea or a studio wall: the two sides look alike, and the top and bottom are even.
View Horizon(const Scenes& scenes, Dice& dice, float aspect) {
    const View photo = AnyPhoto(scenes, dice, aspect);
    const float column = dice.Between(0, 1);
    const float detail = dice.Between(0, 0.3f);
    const View ground = [=](glm::vec2 at, float eye) {
        // One column of the photo, repeated across, makes each row even, and a little of the whole
        // photo brings back some detail.
        return glm::mix(photo({column, at.y}, eye), photo(at, eye), detail);
    };
    const glm::vec2 share{dice.Between(0.05f, 0.6f), dice.Between(0.1f, 0.8f)};
    return Framed(AnyPhoto(scenes, dice, aspect * share.x / share.y), share, ground, {dice.Between(0.3f, 0.7f), 0.55f});
}

}  // namespace

View AnyPhoto(const Scenes& scenes, Dice& dice, float aspect) {
    if (dice.Chance(0.25f)) return AnyViewOfSphere(scenes, dice, aspect);
    return AnyCrop(dice.Pick(dice.Chance(0.7f) ? scenes.photos : scenes.documents), dice, aspect);
}

View AnyLookalike(const Scenes& scenes, Dice& dice, float aspect) {
    // The weights are relative and add up to 26, so Barred comes up in 6 of 26 draws.
    const auto make = dice.Draw<Maker>({{Barred, 6},
                                        {Mirrored, 3},
                                        {Tiled, 1},
                                        {SplitScreen, 2},
                                        {Slide, 4},
                                        {Spotlit, 2},
                                        {Ball, 1},
                                        {Subject, 3},
                                        {Horizon, 2},
                                        {AnyPanorama, 2}});
    return make(scenes, dice, aspect);
}

View AnyStereoFilm(const Scenes& scenes, Dice& dice, float aspect) {
    // Discs and spotlights in both eyes must not pass for two fisheye lenses.
    const Maker make =
        dice.Draw<Maker>({{AnyPhoto, 14}, {Letterboxed, 4}, {Subject, 1}, {Horizon, 0.5f}, {Spotlit, 1.5f}, {Ball, 1}});
    return make(scenes, dice, aspect);
}

}  // namespace training
