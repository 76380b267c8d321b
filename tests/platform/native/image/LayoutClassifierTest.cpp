// These show that the packaged model fits the code. How good it is on photographs is for tools/layout/evaluate to say.

#include "platform/native/image/layout/LayoutClassifier.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/native/image/PictureCodec.h"
#include "platform/native/image/layout/Measures.h"
#include "platform/system/Folders.h"
#include "support/Files.h"

namespace platform {
namespace {

std::string Model() {
    return test::ReadFile(folders::Assets() / "Model/modelyoutube127");
}

/// A frame made by FFmpeg from a flat picture with detail everywhere, which `v360` takes for a cube's six sides.
RgbImage Frame(const std::string& filters, ImageSize size) {
    static const test::TempFolder folder;
    static const std::string scene = test::Ffmpeg(
        "-f lavfi -i mandelbrot=s=720x480:start_scale=0.004:start_x=-0.7453:start_y=0.1127:maxiter=400,format=gbrp,"
        "gblur=sigma=2 -frames:v 1",
        folder / "scene.png");
    const auto file =
        test::Ffmpeg(fmt::format("-y -i {} -filter_complex 'format=gbrp,{}' -frames:v 1", test::Quote(scene), filters),
                     folder / "a.bmp");
    return DecodePicture(AsEncodedPicture(test::ReadFile(file)), {.scaleTo = size}).value();
}

TEST(LayoutClassifier, TellsEachFamily) {
    const LayoutClassifier classifier = LayoutClassifier::Parse(Model()).value();
    const auto seen = [](std::string_view as) { return fmt::format("v360=c3x2:{}:yaw=20", as); };
    const std::string sideBySide = ",split,hstack";
    const std::string stacked = ",split,vstack";
    const std::string disc = ",scale=300:300,format=gray,geq=lum=p(X\\,Y)*lt(hypot(X-150\\,Y-150)\\,150)";
    const struct {
        std::string filters;
        ImageSize size;
        int layoutClass;
    } cases[] = {
        {"null", {269, 151}, 2},
        {"null", {286, 143}, 2},
        {"pad=720:640:-1:-1", {286, 143}, 2},
        {"split[a],hflip,[a]hstack", {286, 143}, 2},
        {"nullsink;pal75bars", {269, 151}, 2},
        {"null" + sideBySide, {269, 151}, 5},
        {"null" + stacked, {269, 151}, 8},
        {seen("e"), {286, 143}, 1},
        {seen("e") + sideBySide, {404, 101}, 4},
        {seen("e") + stacked, {202, 202}, 7},
        {seen("hequirect") + sideBySide, {286, 143}, 3},
        {seen("hequirect") + stacked, {143, 286}, 6},
        {seen("eac"), {269, 151}, 9},
        {seen("eac") + ",transpose=cclock" + sideBySide, {233, 175}, 10},
        {seen("fisheye") + disc, {202, 202}, 11},
        {seen("fisheye") + disc + sideBySide, {286, 143}, 12},
        {seen("fisheye") + disc + stacked, {143, 286}, 13},
        {seen("fisheye:h_fov=200:v_fov=200") + disc + sideBySide, {286, 143}, 12},
        // Made from a sphere rather than by a lens, the picture goes on beyond the circle.
        {seen("fisheye:h_fov=190:v_fov=190") + sideBySide, {286, 143}, 12},
        {seen("fisheye:h_fov=190:v_fov=190") + stacked, {143, 286}, 13},
    };
    for (const auto& [filters, size, layoutClass] : cases) {
        EXPECT_EQ(classifier.Classify(Frame(filters, size)), layoutClass) << filters;
    }
}

TEST(LayoutClassifier, TakesBlankFramesAndSliversForFlat) {
    const LayoutClassifier classifier = LayoutClassifier::Parse(Model()).value();
    EXPECT_EQ(classifier.Classify(RgbImage::OfSize({286, 143})), 2);
    EXPECT_EQ(classifier.Classify(Frame("drawbox=c=skyblue:t=fill", {202, 202})), 2);
    EXPECT_EQ(classifier.Classify(Frame("null", {1, 40960})), 2);
    EXPECT_EQ(classifier.Classify(Frame("null", {853, 48})), 2);
    EXPECT_EQ(classifier.Classify(Frame("null", {48, 853})), 2);
}

// A sphere seen level may look like a flat strip of pictures; what shows it is that straight lines other than the
// horizon bow away from it, wherever along the row their middle lies.
TEST(LayoutClassifier, MeasuresHowStraightLinesBow) {
    static const test::TempFolder folder;
    // Straight lines along the rows or up and down, every 40 pixels.
    const auto curving = [&](std::string_view lines, const std::string& filters, ImageSize size) {
        const auto file = test::Ffmpeg(
            fmt::format("-y -f lavfi -i color=c=gray:s=960x640 -filter_complex "
                        "'format=gray,geq=lum=if(lt(mod({}\\,40)\\,3)\\,255\\,128),format=gbrp,{}' -frames:v 1",
                        lines, filters),
            folder / "lines.bmp");
        layout::Features features;
        layout::DescribeCurving(DecodePicture(AsEncodedPicture(test::ReadFile(file)), {.scaleTo = size}).value(),
                                features);
        return features;
    };
    constexpr int AlongRowsOuter = 2;
    constexpr int UprightOuter = 6;
    for (const std::string_view lines : {"X", "Y"}) {
        for (const std::string& straight : {"null", "rotate=0.15:c=gray,crop=iw*0.8:ih*0.8", "scale=960:320"}) {
            const layout::Features features = curving(lines, straight, {240, 160});
            ASSERT_EQ(features.size(), 16u);
            for (const float feature : features) EXPECT_LT(std::abs(feature), 0.1f) << lines << straight;
        }
    }

    const auto seen = [](std::string_view as, int fov, int yaw = 0) {
        return fmt::format("v360=flat:{}:ih_fov={}:iv_fov=130:yaw={}:w=480:h=480:alpha_mask=1", as, fov, yaw);
    };
    EXPECT_GT(curving("Y", seen("hequirect", 150), {200, 200})[AlongRowsOuter], 0.5f);
    // Two photographs side by side in a dome, each bowing about its own middle.
    const std::string pair = fmt::format("split[a][b];[a]{}[l];[b]{}[r];[l][r]overlay,format=gbrp",
                                         seen("hequirect", 90, -45), seen("hequirect", 90, 45));
    EXPECT_GT(curving("Y", pair, {200, 200})[AlongRowsOuter], 0.5f);
    // A lens bends upright lines about its middle as well.
    const std::string lens = seen("fisheye:h_fov=180:v_fov=180", 150);
    EXPECT_GT(curving("Y", lens, {200, 200})[AlongRowsOuter], 0.5f);
    EXPECT_GT(curving("X", lens, {200, 200})[UprightOuter], 0.5f);
}

TEST(LayoutClassifier, RefusesADamagedModel) {
    const std::string model = Model();
    EXPECT_EQ(LayoutClassifier::Parse(model).value().ToText(), model);
    EXPECT_FALSE(LayoutClassifier::Parse(""));
    EXPECT_FALSE(LayoutClassifier::Parse(model.substr(0, model.size() - 40)));
    EXPECT_FALSE(LayoutClassifier::Parse(std::string(model).insert(model.find("layer ") + 6, "1")));
}

}  // namespace
}  // namespace platform
