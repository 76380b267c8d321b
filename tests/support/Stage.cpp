/*
 * Runs the engine frame by frame with a scripted headset, moving the clock before each frame. Step
 * and Advance go as fast as they can, while Until keeps pace with real time. ColorAt and
 * SavePicture get their picture through Look, so each of them also runs a frame and moves the
 * clock.
 */
#include "support/Stage.h"

#include <algorithm>
#include <thread>

#include "platform/headset/CameraRig.h"
#include "platform/native/image/PictureCodec.h"
#include "support/Files.h"

using namespace platform;

void platform::PrintTo(const Color& color, std::ostream* out) {
    *out << fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a);
}

namespace test {
namespace {

// The worst of the three channels decides; alpha is not compared.
MATCHER_P2(IsColorNear, expected, tolerance, "") {
    const Vector3 error = glm::abs(Vector3(arg.r - expected.r, arg.g - expected.g, arg.b - expected.b));
    return std::max({error.r, error.g, error.b}) <= tolerance;
}

}  // namespace

Stage::Stage(const Options& options) : Stage(options, std::make_unique<ScriptedHeadset>(options.headset)) {}

// `_headset` is declared before `_engine`, so get() runs before the move empties the pointer.
Stage::Stage(const Options& options, std::unique_ptr<ScriptedHeadset> headset)
    : _headset(headset.get()), _eyeSize(options.headset.eyeSize), _engine(std::move(headset), options.audio) {
    Clock::Drive();
    if (options.addsCameraRig) SceneObject::Create("CameraRig").Add<CameraRig>();
}

void Stage::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Clock::Advance(FrameSeconds);
        RunFrame();
    }
}

void Stage::Advance(double seconds) {
    // Rounds up to whole frames: 0.1 seconds is 7.2 frames, so 8 run.
    Step(int(std::ceil(seconds / FrameSeconds)));
}

bool Stage::Until(const std::function<bool()>& condition, std::chrono::seconds patience) {
    using RealTime = std::chrono::steady_clock;
    const auto began = RealTime::now();
    const auto deadline = began + patience;
    const double clockAtStart = Clock::Now();
    while (!condition()) {
        const auto frameStart = RealTime::now();
        if (frameStart > deadline) return false;
        // A frame that took longer than its share, as on a busy machine, would leave the clock behind the player,
        // the servers and the other programs, which all go on in real time. As in the app, the clock keeps up with
        // them, and the engine takes no step of more than a third of a second.
        const double realTime = clockAtStart + std::chrono::duration<double>(frameStart - began).count();
        // If the clock has fallen 0.1 seconds behind, it moves by that much instead of 1/72.
        Clock::Advance(std::max(FrameSeconds, realTime - Clock::Now()));
        RunFrame();
        // Each pass moves the clock by at least one frame, so without this sleep quick frames
        // would run it ahead of real time.
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(FrameSeconds));
    }
    return true;
}

Snapshot Stage::Look(Eye eye) {
    _headset->SetDrawing(true);
    Step();
    _headset->SetDrawing(false);
    return _headset->ReadEye(eye);
}

Color Stage::ColorAt(Vector3 world, Eye eye) {
    // Looking comes first because it runs a frame, which may move the rig; the camera is then read
    // as that frame left it.
    const Snapshot picture = Look(eye);
    const Vector3 point = CameraRig::Current()->EyeCamera(eye).WorldToViewportPoint(world);
    if (point.z <= 0) throw std::out_of_range("The point is behind the eye");
    // Viewport coordinates span the picture from 0 to 1, so 0.5 across 1280 pixels is column 640.
    const Vector2Int pixel = glm::floor(Vector2(point) * Vector2(picture.size));
    return picture.At(pixel.x, pixel.y);
}

void Stage::SavePicture(const std::filesystem::path& file, Eye eye, Vector2Int size) {
    _headset->SetEyeSize(size);
    SavePng(Look(eye), file);
    _headset->SetEyeSize(_eyeSize);
}

void SavePng(const Snapshot& picture, const std::filesystem::path& file) {
    RgbImage image{picture.size.x, picture.size.y, picture.Rgb()};
    // PNG stores the top row first, so the rows are mirrored: of 720, row 0 swaps with 719 and row
    // 359 with 360. The middle row of an odd height stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(image.Row(y), image.Row(y + 1), image.Row(image.height - 1 - y));
    }
    const std::vector<uint8_t> png = EncodePng(image);
    WriteFile(file, std::string(png.begin(), png.end()));
}

testing::Matcher<Color> IsNear(Color expected, float tolerance) {
    return IsColorNear(expected, tolerance);
}

}  // namespace test
