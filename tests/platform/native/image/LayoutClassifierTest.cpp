// These show that the packaged model fits the code. How good it is on photographs is for tools/layout/evaluate to say.

#include "platform/native/image/layout/LayoutClassifier.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/native/image/PictureCodec.h"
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

TEST(LayoutClassifier, RefusesADamagedModel) {
    const std::string model = Model();
    EXPECT_EQ(LayoutClassifier::Parse(model).value().ToText(), model);
    EXPECT_FALSE(LayoutClassifier::Parse(""));
    EXPECT_FALSE(LayoutClassifier::Parse(model.substr(0, model.size() - 40)));
    EXPECT_FALSE(LayoutClassifier::Parse(std::string(model).insert(model.find("layer ") + 6, "1")));
}

}  // namespace
}  // namespace platform
