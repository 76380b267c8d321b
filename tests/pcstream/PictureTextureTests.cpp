/*
 * Uploads made-up YUV pictures through both of PictureTexture's conversions and compares what
 * lands in the texture with pixels computed here in floating point. Planes builds the source,
 * Expected converts it by the textbook equations, Read fetches the texture, and Worst finds the
 * largest channel difference between two such images. The images are tightly packed RGBA with the
 * bottom row first, so they compare byte by byte. The test makes an offscreen GL context before
 * anything else, since the uploads and reads need one current.
 */
#include "platform/native/tarnwire/PictureTexture.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/native/tarnwire/VideoDecoder.h"
#include "platform/render/GlContext.h"

namespace {

using platform::tarnwire::Overlay;
using platform::tarnwire::Picture;
using platform::tarnwire::PictureTexture;

/// A picture whose every row and column differ, in planes wider than it, as a decoder leaves them.
struct Planes {
    Planes(int width, int height, bool bt709, bool fullRange) {
        // Chroma has half the size, rounded up so that an odd last column or row still has a
        // sample: 63x37 gives 32x19.
        const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
        // The extra bytes at the end of a row hold the pattern too, so code that takes the width
        // for the stride reads shifted rows and fails.
        const std::array<int, 3> strides{width + 13, chromaWidth + 7, chromaWidth + 7};
        const std::array<int, 3> rows{height, chromaHeight, chromaHeight};
        for (int plane = 0; plane < 3; ++plane) {
            bytes[plane].resize(static_cast<std::size_t>(strides[plane]) * rows[plane]);
            for (int y = 0; y < rows[plane]; ++y) {
                for (int x = 0; x < strides[plane]; ++x) {
                    bytes[plane][static_cast<std::size_t>(y) * strides[plane] + x] =
                        static_cast<std::uint8_t>((x * (7 + 5 * plane) + y * (3 + 11 * plane) + 40 * plane) % 256);
                }
            }
            // These point into bytes, so a copied Planes would still refer to the original's
            // memory.
            picture.planes[plane] = bytes[plane].data();
            picture.strides[plane] = strides[plane];
        }
        picture.width = width;
        picture.height = height;
        picture.bt709 = bt709;
        picture.fullRange = fullRange;
    }
    std::array<std::vector<std::uint8_t>, 3> bytes;
    Picture picture;
};

std::vector<std::uint8_t> Read(const PictureTexture& texture) {
    // Four bytes a pixel keep rows of odd width on GL's default alignment of 4, so no padding
    // comes in between.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(texture.Width()) * texture.Height() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.Texture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
}

/// The pixels of the picture by the standards' own equations, bottom row first.
std::vector<std::uint8_t> Expected(const Picture& p) {
    const double kr = p.bt709 ? 0.2126 : 0.299, kb = p.bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    std::vector<std::uint8_t> rgba;
    for (int row = p.height - 1; row >= 0; --row) {
        for (int x = 0; x < p.width; ++x) {
            const auto sample = [&](int plane, int sx, int sy) {
                return static_cast<double>(p.planes[plane][static_cast<std::size_t>(sy) * p.strides[plane] + sx]);
            };
            // Limited luma runs from 16 to 235, hence 219 steps, and limited chroma spans 224
            // around 128; they end up as 0 to 1 and -0.5 to 0.5.
            const double y = p.fullRange ? sample(0, x, row) / 255 : (sample(0, x, row) - 16) / 219;
            const double scale = p.fullRange ? 255 : 224;
            // Four neighbouring pixels share one chroma sample, taken as it is with no blending
            // between samples.
            const double cb = (sample(1, x / 2, row / 2) - 128) / scale, cr = (sample(2, x / 2, row / 2) - 128) / scale;
            // Green comes from solving y = kr*r + kg*g + kb*b. Full-range BT.601 with Y 76, Cb 85
            // and Cr 255 gives 254, 0, 0, close to pure red.
            const double r = y + 2 * (1 - kr) * cr, b = y + 2 * (1 - kb) * cb, g = (y - kr * r - kb * b) / kg;
            for (const double channel : {r, g, b, 1.0}) {
                rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255)));
            }
        }
    }
    return rgba;
}

/// The largest difference of two images' channels, and where it is.
std::pair<int, std::string> Worst(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    int worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // A strict comparison keeps the first of equal differences.
        if (const int difference = std::abs(a[i] - b[i]); difference > worst) worst = difference, at = i;
    }
    // Byte 401 in an image 33 wide belongs to pixel 100, thus column 1 of row 3.
    return {worst, fmt::format("at pixel {}, row {} from the bottom", at / 4 % width, at / 4 / width)};
}

/// The GPU's pass gives the standards' pixels, bottom row first, for both matrices, both ranges and odd sizes, as the
/// processor's conversion does within its fixed point; an overlay that reaches over the picture's edge is blended
/// alike by both; and the pass leaves the context's state as it found it.
TEST(PictureTexture, TheGpusPassGivesThePixelsOfTheStandardsAsTheProcessorsConversionDoes) {
    platform::GlContext::Offscreen();
    struct Case {
        int width, height;
        bool bt709, fullRange;
    };
    for (const auto& [width, height, bt709, fullRange] :
         {Case{64, 48, false, false}, Case{63, 37, true, false}, Case{64, 48, true, true}, Case{33, 17, false, true}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << (bt709 ? " BT.709" : " BT.601")
                                        << (fullRange ? " full" : " limited"));
        const Planes planes(width, height, bt709, fullRange);
        PictureTexture gpu(PictureTexture::Conversion::OnTheGpu), processor(PictureTexture::Conversion::OnTheProcessor);

        GLuint bound = 0;
        glGenTextures(1, &bound);
        // The bound texture and the viewport get values that the pass would hardly leave by
        // chance, so a missing restore shows.
        glBindTexture(GL_TEXTURE_2D, bound);
        glViewport(1, 2, 3, 4);
        EXPECT_TRUE(gpu.Upload(planes.picture));
        // Start values differ from the expected ones, so a query that writes nothing cannot pass.
        GLint viewport[4]{}, texture = 0, framebuffer = -1, program = -1;
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_THAT(viewport, testing::ElementsAre(1, 2, 3, 4));
        EXPECT_EQ(texture, static_cast<GLint>(bound));
        EXPECT_EQ(framebuffer, 0);
        EXPECT_EQ(program, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &bound);

        EXPECT_TRUE(processor.Upload(planes.picture));
        // The first Upload returned true for its new texture; a second picture of the same size
        // returns false and the name stays.
        const GLuint first = gpu.Texture();
        EXPECT_FALSE(gpu.Upload(planes.picture)) << "the same size is drawn in place";
        EXPECT_EQ(gpu.Texture(), first);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const auto expected = Expected(planes.picture);
        const auto [gpuWorst, gpuWhere] = Worst(Read(gpu), expected, width);
        EXPECT_LE(gpuWorst, 1) << gpuWhere;
        // The converter's coefficients are fixed point, and its blue of BT.709 a little short of the standard's.
        const auto [processorWorst, processorWhere] = Worst(Read(processor), expected, width);
        EXPECT_LE(processorWorst, bt709 ? 16 : 3) << processorWhere;
    }

    // A software renderer would run the pass on the processor, at many times the converter's cost.
    const Planes planes(33, 17, false, true);
    PictureTexture chosen;
    chosen.Upload(planes.picture);
    EXPECT_EQ(chosen.Chosen(), platform::GlContext::Current()->IsSoftware() ? PictureTexture::Conversion::OnTheProcessor
                                                                            : PictureTexture::Conversion::OnTheGpu)
        << platform::GlContext::Current()->RendererName();

    std::vector<std::uint8_t> cursor(5 * 4 * 4);
    for (std::size_t i = 0; i < cursor.size(); i += 4) {
        cursor[i] = 250, cursor[i + 1] = static_cast<std::uint8_t>(i * 9), cursor[i + 2] = 10;
        // Opaque, clear and half-clear pixels take turns, and as a row has 5 the pattern shifts
        // from row to row.
        cursor[i + 3] = static_cast<std::uint8_t>(i / 4 % 3 == 0 ? 255 : i / 4 % 3 == 1 ? 0 : 128);
    }
    // In a picture of 33 by 17 the first overlay crosses the right edge with 2 of its 5 columns
    // and has a row at -1, the second starts 2 columns left of the picture and ends a row past the
    // last, 16, and the third lies inside.
    for (const auto& [left, top] : {std::pair{30, -1}, std::pair{-2, 14}, std::pair{10, 5}}) {
        const Overlay overlay{.rgba = cursor.data(), .width = 5, .height = 4, .left = left, .top = top};
        PictureTexture gpu(PictureTexture::Conversion::OnTheGpu), processor(PictureTexture::Conversion::OnTheProcessor);
        gpu.Upload(planes.picture, &overlay);
        processor.Upload(planes.picture, &overlay);
        const auto drawn = Read(gpu);
        const auto [worst, where] = Worst(drawn, Read(processor), 33);
        EXPECT_LE(worst, 3) << where << " with the overlay at " << left << ", " << top;
        // Without this, two conversions that both ignore the overlay would agree and pass.
        const auto plain = [&] {
            PictureTexture alone(PictureTexture::Conversion::OnTheGpu);
            alone.Upload(planes.picture);
            return Read(alone);
        }();
        EXPECT_NE(drawn, plain) << "the overlay shows";
        EXPECT_TRUE(std::ranges::all_of(std::views::iota(std::size_t{0}, drawn.size() / 4), [&](std::size_t i) {
            return drawn[4 * i + 3] == 255;
        })) << "the picture stays opaque under the overlay";
    }
}

}  // namespace
