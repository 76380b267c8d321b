/*
 * Makes labelled training pictures: a layout is drawn first, then a scene and a frame shape that
 * suit it, and the result is rendered larger than a thumbnail and shrunk to size. For stereo, each
 * eye is rendered separately before the two are packed into one frame. A separate step spoils a
 * finished frame with blur, tone changes, noise and a small logo. All choices come from the
 * caller's dice, so the order of the draws is part of the result.
 */
#include "Example.h"

#include <array>
#include <cmath>

#include "platform/native/image/ImageEdit.h"

namespace training {
namespace {

using namespace platform;

constexpr float Wide = 16.f / 9;
constexpr float ThumbnailPixels = 40'960;

/// How much wider a frame is than one of its eyes, relative to their heights.
float FrameOverEye(Packing packing) {
    // A 16:9 eye gives a 32:9 frame side by side and an 8:9 frame when stacked.
    return packing == Packing::SideBySide ? 2.f : packing == Packing::TopBottom ? 0.5f : 1.f;
}

float AnyFlatAspect(Dice& dice) {
    // The exponent spreads the shapes evenly by ratio, from about 0.45 to 4.95. It is drawn even
    // if another entry wins.
    const float odd = std::exp(dice.Between(-0.8f, 1.6f));
    return dice.Draw<float>({{Wide, 30},
                             {2, 16},
                             {4.f / 3, 9},
                             {1.5f, 9},
                             {1, 10},
                             {2.37f, 6},
                             {1.6f, 3},
                             {1 / Wide, 3},
                             {0.75f, 3},
                             {4, 2},
                             {2 * Wide, 1},
                             {0.5f, 1},
                             {odd, 12}});
}

struct Shot {
    View view;
    // Width over height of the whole frame, with both eyes in it for stereo.
    float frameAspect;
};

Shot AnyFlatShot(const Scenes& scenes, Dice& dice, Packing packing) {
    if (packing == Packing::Mono) {
        const float aspect = AnyFlatAspect(dice);
        return {(dice.Chance(0.5f) ? AnyPhoto : AnyLookalike)(scenes, dice, aspect), aspect};
    }
    const float aspect = dice.Draw<float>(
        {{Wide, 8}, {4.f / 3, 2}, {1.5f, 1}, {2.37f, 1}, {1, 3.5f}, {2, 2.5f}, {dice.Between(0.7f, 2.4f), 2}});
    // A squeezed frame keeps the shape of one eye: two 16:9 eyes side by side share a 16:9 frame,
    // each at half width, instead of filling 32:9. The scene is still made for the unsqueezed
    // aspect.
    const bool isSqueezed = aspect > 1.2f && dice.Chance(0.55f);
    return {AnyStereoFilm(scenes, dice, aspect), isSqueezed ? aspect : aspect * FrameOverEye(packing)};
}

Shot AnyShot(const Scenes& scenes, Dice& dice, Layout layout) {
    const float eyes = FrameOverEye(layout.packing);
    const bool isMono = layout.packing == Packing::Mono;
    switch (layout.projection) {
        case Projection::Flat: break;
        case Projection::Sphere:
            return {AnySphere(scenes, dice), dice.Draw<float>({{2 * eyes, 6}, {2, 2}, {Wide, 2}, {Wide * eyes, 0.5f}})};
        case Projection::Dome:
            // Weights of 0 switch entries off: mono is always square, and a square frame for
            // stereo occurs just with stacked eyes, where eyes is 0.5.
            return {AnyDome(scenes, dice),
                    dice.Draw<float>({{eyes, 7}, {Wide, isMono ? 0 : 1.5f}, {1, eyes < 1 ? 3.f : 0}})};
        case Projection::Fisheye: {
            const float frame = isMono ? dice.Draw<float>({{1, 4}, {1.5f, 2}, {Wide, 3}, {4.f / 3, 1}, {2, 0.5f}})
                                       : dice.Draw<float>({{eyes, 7}, {Wide, 2}, {1, eyes < 1 ? 2.f : 0}});
            const bool isStretched = dice.Chance(isMono ? 0.15f : 0.6f);
            // Normally the scene is told the eye's own shape, such as 1.78 / 2 = 0.89 for a 16:9
            // frame side by side. Told 1 instead, it is drawn as for a square and stretched with
            // the frame.
            return {AnyFisheye(scenes, dice, isStretched ? 1 : frame / eyes, !isMono), frame};
        }
        case Projection::Cubemap: {
            const View cubemap = AnyCubemap(scenes, dice);
            if (isMono) return {cubemap, dice.Draw<float>({{1.5f, 4}, {Wide, 4}, {2, 1.5f}, {1.6f, 0.5f}})};
            // Stereo cubemaps lie a quarter turn round: the point (0, 0) shows the cubemap's (1,
            // 0). The view is captured by copy because the lambda outlives this scope.
            return {[=](glm::vec2 at, float eye) { return cubemap({1 - at.y, at.x}, eye); },
                    dice.Draw<float>({{4.f / 3, 4}, {Wide, 3}, {1, 1.5f}, {2, 1}, {2 / Wide, 1}, {1.5f, 1}})};
        }
    }
    // Flat layouts leave the switch by break and arrive here.
    return AnyFlatShot(scenes, dice, layout.packing);
}

/// Careless cropping and scaling leave a line along some sides, which must not pass for a pole or hide a seam.
View Lined(View view, Dice& dice) {
    const auto width = [&](float chance) { return dice.Chance(chance) ? dice.Between(0.001f, 0.014f) : 0; };
    const glm::vec2 first{width(0.2f) / 3, width(0.6f)};
    const glm::vec2 last{1 - width(0.2f) / 3, 1 - width(0.6f)};
    const Colour colour = dice.Chance(0.7f) ? Colour(0) : AnyColour(dice);
    // A point that clamping moves lies on a line. This wraps the view of one eye, so in a stereo
    // frame the lines also appear where the eyes meet.
    return [=](glm::vec2 at, float eye) { return at == glm::clamp(at, first, last) ? view(at, eye) : colour; };
}

Layout AnyLayout(Dice& dice) {
    using enum Packing;
    using enum Projection;
    // The weights are relative and add up to 111.5, so flat mono makes up about 38 %. Stacked
    // cubemaps are not drawn.
    return dice.Draw<Layout>({
        {{Flat, Mono}, 42},
        {{Flat, SideBySide}, 12},
        {{Flat, TopBottom}, 7},
        {{Sphere, Mono}, 11},
        {{Sphere, SideBySide}, 2.5f},
        {{Sphere, TopBottom}, 4},
        {{Dome, Mono}, 1.5f},
        {{Dome, SideBySide}, 7},
        {{Dome, TopBottom}, 3.5f},
        {{Fisheye, Mono}, 5},
        {{Fisheye, SideBySide}, 5},
        {{Fisheye, TopBottom}, 3},
        {{Cubemap, Mono}, 5},
        {{Cubemap, SideBySide}, 3},
    });
}

ImageSize SizeOf(float aspect, float pixels) {
    // Both sides are rounded down, so the product stays within the pixels: 16:9 with 40,959 gives
    // 269 by 151.
    return {static_cast<int>(std::sqrt(pixels * aspect)), static_cast<int>(std::sqrt(pixels / aspect))};
}

}  // namespace

Example AnyExample(const Scenes& scenes, Dice& dice) {
    constexpr float Oversampling = 1.7f;
    const Layout layout = AnyLayout(dice);
    const auto [clean, frameAspect] = AnyShot(scenes, dice, layout);
    const View view = dice.Chance(layout.projection == Projection::Flat ? 0.18f : 0.06f) ? Lined(clean, dice) : clean;
    // Up to 1.2 % off the exact shape, so a frame of 2 may become 2.024.
    const float aspect = frameAspect * (dice.Chance(0.3f) ? 1 + dice.Around(0.012f) : 1);
    const ImageSize size = SizeOf(aspect, ThumbnailPixels - 1);
    if (layout.packing == Packing::Mono) {
        return {layout, Resize(Render(view, SizeOf(aspect, ThumbnailPixels * Oversampling)), size)};
    }

    // Each eye gets half of the enlarged pixel count, 34,816. For a side-by-side frame of aspect 2
    // that is 186 by 186 per eye.
    const ImageSize eyeSize = SizeOf(aspect / FrameOverEye(layout.packing), ThumbnailPixels * Oversampling / 2);
    // Applied to the right eye alone, so that the two may differ by up to 10 % in brightness and a
    // little more or less in the first channel.
    const Colour gain = 1.f + (dice.Chance(0.3f) ? dice.Around(0.1f) + Colour(dice.Around(0.03f), 0, 0) : Colour(0));
    const RgbImage left = Render(view, eyeSize, -1);
    const RgbImage right = Render([&](glm::vec2 at, float eye) { return view(at, eye) * gain; }, eyeSize, 1);
    return {layout,
            Resize(layout.packing == Packing::SideBySide ? SideBySide(left, right) : Stacked(left, right), size)};
}

RgbImage Degraded(RgbImage frame, Dice& dice) {
    if (dice.Chance(0.15f)) {
        const float scale = dice.Between(0.55f, 0.9f);
        const ImageSize smaller{static_cast<int>(frame.width * scale), static_cast<int>(frame.height * scale)};
        // Shrinking and enlarging again loses detail but keeps the size.
        frame = Resize(Resize(frame, smaller), frame.Size());
    }

    const float gamma = dice.Chance(0.6f) ? std::exp(dice.Between(-0.4f, 0.8f)) : 1;
    const float gain = dice.Chance(0.4f) ? dice.Between(0.3f, 1.3f) : 1;
    const float lift = dice.Chance(0.2f) ? dice.Between(0, 20) : 0;
    const float noise = dice.Chance(0.4f) ? dice.Between(0.5f, 2) : 0;
    std::array<float, 256> tones{};
    // One table serves all channels. The 0.5 makes the later cast round: with gamma 1, gain 0.5
    // and lift 10, the value 100 becomes 60.5 and is stored as 60.
    for (std::size_t i = 0; i < tones.size(); ++i) tones[i] = lift + 0.5f + 255 * gain * std::pow(i / 255.f, gamma);
    for (std::size_t i = 0; i < frame.pixels.size(); i += RgbImage::Channels) {
        // One value for the whole pixel, so noise changes its brightness and not each channel
        // separately.
        const float grain = noise > 0 ? dice.Around(noise) : 0;
        for (std::uint8_t& value : std::span(&frame.pixels[i], RgbImage::Channels)) {
            // Gain and lift can go past 255, and converting a float outside the range of a byte is
            // undefined, hence the clamp first.
            value = static_cast<std::uint8_t>(std::clamp(tones[value] + grain, 0.f, 255.f));
        }
    }

    if (dice.Chance(0.12f)) {
        // The frame must be at least 6 pixels wide, or Below would divide by zero, and wider than
        // the logo for the draw after it. At a width of 269 the logo is 8 to 51 pixels wide.
        const ImageSize logo{8 + dice.Below(frame.width / 6), 3 + dice.Below(8)};
        const glm::ivec2 at{dice.Below(frame.width - logo.width),
                            dice.Chance(0.5f) ? 3 : frame.height - logo.height - 3};
        for (int y = 0; y < logo.height; ++y) {
            // Every pixel gets a grey of its own between 128 and 255, the same in its three
            // channels.
            for (int x = 0; x < logo.width; ++x) std::fill_n(frame.At(at.x + x, at.y + y), 3, 128 + dice.Below(128));
        }
    }
    return frame;
}

}  // namespace training
