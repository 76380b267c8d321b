/*
 * Makes small pictures of four coloured quarters with FFmpeg and checks that decoding, turning,
 * splitting and cutting keep each quarter in its place. Encoded gives a picture's bytes in the
 * format that its file name asks for, Decoded turns them into pixels, and Initials reduces those
 * to four letters, so that a turn, a mirroring or a lost colour shows as a different word. Where
 * exactness matters, as for the PNG writer and the eye cuts, whole pictures are compared instead.
 */
#include "platform/native/image/PictureCodec.h"

#include <gmock/gmock.h>

#include "platform/native/image/ImageEdit.h"
#include "support/Files.h"

namespace platform {
namespace {

using namespace std::string_literals;

/// 64 × 32: red and green above blue and white.
constexpr auto Quarters =
    "-f lavfi -i \"color=red:s=64x32,format=rgb24,drawbox=32:0:32:16:lime:fill,drawbox=0:16:32:16:blue:fill,"
    "drawbox=32:16:32:16:white:fill\" -frames:v 1 ";

std::string Encoded(const std::string& name, const std::string& options = "") {
    const test::TempFolder folder;
    return test::ReadFile(test::Ffmpeg(Quarters + options, folder / name));
}

/// The initials of the colours in the middle of each quarter, in reading order.
std::string Initials(const RgbImage& image) {
    std::string initials;
    for (const int y : {image.height / 4, image.height * 3 / 4}) {
        for (const int x : {image.width / 4, image.width * 3 / 4}) {
            const std::uint8_t* pixel = image.At(x, y);
            // Each channel above 127 sets one bit, red 4, green 2 and blue 1, and the sum picks
            // the letter: lime gives 2, g, and white 4 + 2 + 1 = 7, w. The threshold leaves room
            // for the small changes that lossy formats make.
            initials += "kbgcrmyw"[(pixel[0] > 127) * 4 + (pixel[1] > 127) * 2 + (pixel[2] > 127)];
        }
    }
    return initials;
}

RgbImage Decoded(const std::string& bytes, const DecodeOptions& options = {}) {
    return DecodePicture(AsEncodedPicture(bytes), options).value();
}

TEST(PictureCodec, DecodesEveryFormatAtAnySizeAndWithinTheLimit) {
    for (const auto& [name, options] :
         std::vector<std::pair<std::string, std::string>>{{"a.jpg", ""},
                                                          {"a.png", ""},
                                                          {"deep.png", "-pix_fmt rgb48be"},
                                                          {"a.webp", ""},
                                                          {"a.bmp", ""},
                                                          {"a.gif", ""}}) {
        SCOPED_TRACE(name);
        const std::string bytes = Encoded(name, options);
        EXPECT_EQ(ReadPictureSize(AsEncodedPicture(bytes)), (ImageSize{64, 32}));
        // The limit is inclusive: 64 × 32 = 2048 pixels pass at 2048 and are refused at 2047.
        EXPECT_EQ(Initials(Decoded(bytes, {.maxPixels = 64 * 32})), "rgbw");
        EXPECT_FALSE(DecodePicture(AsEncodedPicture(bytes), {.maxPixels = 64 * 32 - 1}));
        // One is smaller and one larger, and neither is 2:1 like the source; the result must still
        // have exactly the size asked for.
        for (const ImageSize size : {ImageSize{13, 7}, ImageSize{100, 90}}) {
            const RgbImage scaled = Decoded(bytes, {.scaleTo = size});
            EXPECT_EQ(scaled.Size(), size);
            EXPECT_EQ(Initials(scaled), "rgbw");
        }
        // Eleven bytes break off before any pixels in each of these formats.
        EXPECT_FALSE(DecodePicture(AsEncodedPicture(bytes.substr(0, 11))));
    }
    // Bytes that are no picture, or none at all, give an empty size.
    EXPECT_TRUE(ReadPictureSize(AsEncodedPicture("<html>Not found</html>")).IsEmpty());
    EXPECT_TRUE(ReadPictureSize({}).IsEmpty());
}

TEST(PictureCodec, ShowsWhatIsTransparentAsBlack) {
    for (const std::string name : {"a.png", "a.webp"}) {
        // The colour key makes the white quarter transparent, so only the last letter changes,
        // from w to k.
        EXPECT_EQ(Initials(Decoded(Encoded(name, "-vf format=rgba,colorkey=white:0.2"))), "rgbk") << name;
    }
}

TEST(PictureCodec, TurnsAPhotoUprightAsItsCameraNoted) {
    const std::string jpeg = Encoded("a.jpg");
    // Entry n - 1 is how the stored rgbw must read once orientation n is applied. For 6, a quarter
    // turn clockwise, the rows rg and bw become br and wg.
    const std::array<std::string_view, 8> upright{"rgbw", "grwb", "wbgr", "bwrg", "rbgw", "brwg", "wgbr", "gwrb"};
    // A char, so that the + below appends it as one byte.
    for (char orientation = 1; orientation <= 8; ++orientation) {
        // The s suffix keeps the zero bytes, at which a plain C string would end. The literal is
        // split before "Exif" because its E would otherwise be read as another digit of \x1E.
        const std::string exif =
            "\xFF\xE1\0\x1E"
            "Exif\0\0"
            "MM\0*\0\0\0\x08"
            "\0\1"
            "\1\x12\0\3\0\0\0\1\0"s +
            orientation + "\0\0"s;
        // A JPEG opens with a two-byte marker, and the segment goes in right behind it.
        const std::string bytes = jpeg.substr(0, 2) + exif + jpeg.substr(2);
        const RgbImage image = Decoded(bytes);
        EXPECT_EQ(Initials(image), upright[orientation - 1]) << int{orientation};
        // Orientations 5 to 8 swap the sides, and the size read without decoding must already
        // allow for that.
        EXPECT_EQ(image.Size(), (orientation > 4 ? ImageSize{32, 64} : ImageSize{64, 32}));
        EXPECT_EQ(ReadPictureSize(AsEncodedPicture(bytes)), image.Size());
    }
}

TEST(PictureCodec, FindsTheTwoViewsOfAnMpoAmongItsPreviews) {
    // The small preview lies between the two views, so taking simply the first two pictures would
    // give the wrong right eye.
    const std::string left = Encoded("l.jpg") + Encoded("preview.jpg", "-s 16x8");
    const std::string both = left + Encoded("r.jpg", "-vf hflip");
    const MpoFrames frames = SplitMpo(AsEncodedPicture(both), {64, 32}).value();
    EXPECT_EQ(Initials(DecodePicture(frames.left).value()), "rgbw");
    EXPECT_EQ(Initials(DecodePicture(frames.right).value()), "grwb");
    // With one view and its preview there is no second picture of the full size, hence no pair.
    EXPECT_FALSE(SplitMpo(AsEncodedPicture(left), {64, 32}));
}

TEST(PictureCodec, WritesAPngThatOthersReadExactly) {
    const test::TempFolder folder;
    // A width of 31 makes rows of 93 bytes, no multiple of four, so padding left in a row would
    // show.
    const RgbImage image = Decoded(Encoded("a.jpg"), {.scaleTo = {31, 17}});
    const std::vector<std::uint8_t> png = EncodePng(image);
    test::WriteFile(folder / "a.png", std::string(png.begin(), png.end()));
    const auto raw =
        test::Ffmpeg("-i " + test::Quote((folder / "a.png").native()) + " -pix_fmt rgb24", folder / "a.rgb");
    EXPECT_EQ(test::ReadFile(raw), std::string(image.pixels.begin(), image.pixels.end()));
}

TEST(ImageEdit, CutsOutTheFirstEyeUpright) {
    const RgbImage eye = Decoded(Encoded("a.png"));
    // For EAC3D each eye lies on its side, turned counterclockwise, and the cut has to turn it
    // back.
    const RgbImage onItsSide = Decoded(Encoded("a.png", "-vf transpose=cclock"));
    const auto other = [](const RgbImage& like) { return RgbImage::OfSize(like.Size()); };
    EXPECT_EQ(CutAndScale(SideBySide(eye, other(eye)), CutType::LR, eye.Size()), eye);
    EXPECT_EQ(CutAndScale(Stacked(eye, other(eye)), CutType::TB, eye.Size()), eye);
    EXPECT_EQ(CutAndScale(SideBySide(onItsSide, other(onItsSide)), CutType::EAC3D, eye.Size()), eye);
    // Each channel is full in two of the four quarters, its own and the white one, so the average
    // is 255 / 2 = 127.5, give or take rounding.
    EXPECT_THAT(Resize(eye, {1, 1}).pixels, testing::Each(testing::AllOf(testing::Ge(126), testing::Le(129))));
}

}  // namespace
}  // namespace platform
