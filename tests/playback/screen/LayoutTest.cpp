/*
 * Shows generated stills in the app and checks that each eye sees the right part of the frame in
 * the right direction. For layouts that wrap around the viewer FFmpeg is the yardstick: Layout
 * packs one world picture into a frame and names the filters that look back into it, ExpectedViews
 * renders those looks to raw bytes, and the test turns the head the same way and compares. The two
 * must go through headings and eyes in the same order, as views are matched by position alone. The
 * other tests read the colours of single points.
 */
#include "foundation/ConstValue.h"
#include "platform/render/Camera.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "support/MeshBytes.h"

namespace RidizuZO {
namespace {

using namespace test;
using enum TextureAngleType;
using enum TextureDirection;

// FFmpeg's flat views and the app's eyes share this side, so their bytes compare one to one: 64 *
// 64 * 3 = 12288 for a view.
constexpr int ViewSide = 64;

/// An equirectangular world in which no two directions look alike, and whose colours change quickly.
const std::string World =
    "nullsrc=s=512x256:r=1,format=gbrp,geq="
    "r='128+120*sin(3*sin(2*PI*X/W)*sin(PI*Y/H)+0.5)':g='128+120*sin(3*cos(PI*Y/H)+0.3)':"
    "b='128+120*sin(3*cos(2*PI*X/W)*sin(PI*Y/H)+1)'";

// Puts a texture type into FFmpeg's terms. Frame and View are opposites: what one packs, the other
// has to undo in reverse order.
struct Layout {
    ConstValue::TextureType type;

    // Indexed by the enumerator's value, so the numbers must keep the order of TextureAngleType,
    // and a new angle needs its entry here.
    int Degrees() const { return std::array{0, 180, 190, 200, 220, 360}[size_t(type.angle)]; }
    bool IsEac() const { return type.category == TextureCategory::Eac; }
    bool IsFisheye() const { return type.category == TextureCategory::Fisheye; }
    std::string Format() const {
        // The category goes before the angle: a fisheye of 180 degrees is still a fisheye, and
        // hequirect is left for the plain picture of that angle.
        return IsEac() ? "eac" : IsFisheye() ? "fisheye" : type.angle == Angle180 ? "hequirect" : "equirect";
    }

    /// The right eye gets the world in negative.
    std::string Frame(const std::filesystem::path& world) const {
        std::string eye = fmt::format("movie={},v360=equirect:{}:w=384:h=256", world.string(), Format());
        // The format's name does not say how wide a fisheye sees, so v360 is given the degrees;
        // View passes the same number as that of the input.
        if (IsFisheye()) eye += fmt::format(":h_fov={0}:v_fov={0}", Degrees());
        if (type.direction == Same) return eye;
        // In a stereo frame an eye of this format lies on its side: 384 by 256 becomes 256 by 384
        // before the two are stacked.
        if (IsEac()) eye += ",transpose=cclock";
        return fmt::format("{},split[left][copy];[copy]negate[right];[left][right]{}stack", eye,
                           type.direction == SideBySide ? 'h' : 'v');
    }

    /// The filters that take one eye's view out of a frame.
    std::string View(Eye eye, Vector2 heading) const {
        std::string filters;
        // The eye's number times half the width gives the left edge of the crop. The eyes are cut
        // apart before anything is turned or projected, since v360 must be given one upright eye
        // alone.
        if (type.direction == SideBySide) filters = fmt::format("crop=iw/2:ih:{}*iw/2:0,", int(eye));
        if (type.direction == TopBottom) filters = fmt::format("crop=iw:ih/2:0:{}*ih/2,", int(eye));
        if (type.direction != Same && IsEac()) filters += "transpose=clock,";
        filters += fmt::format("v360={0}:flat:w={1}:h={1}:h_fov=60:v_fov=60:yaw={2}:pitch={3}", Format(), ViewSide,
                               heading.x, heading.y);
        return IsFisheye() ? fmt::format("{0}:ih_fov={1}:iv_fov={1}", filters, Degrees()) : filters;
    }

    /// Yaw, and pitch upwards: ahead, and as far round as the picture goes.
    std::vector<Vector2> Headings() const {
        if (type.angle == Angle360) return {{0, 0}, {-100, 20}, {100, -20}, {180, 0}, {30, 80}, {-30, -80}};
        // A view of 60 degrees reaches 30 to either side of its heading, so stopping 38 short of
        // the edge leaves 8 degrees of picture. For 180 degrees that is 90 - 38 = 52, and 52 + 30
        // = 82.
        const float side = float(Degrees()) / 2 - 38;
        return {{0, 0}, {-side, 0}, {side, 0}, {0, side}};
    }
};

/// FFmpeg's views for each heading, of the left eye and then the right, each bottom row first.
std::string ExpectedViews(const Layout& layout, const std::filesystem::path& video) {
    std::string graph;
    std::string outputs;
    int count = 0;
    for (const Vector2& heading : layout.Headings()) {
        for (const Eye eye : {Eye::Left, Eye::Right}) {
            graph += fmt::format("[0]{},vflip[v{}];", layout.View(eye, heading), count);
            // The number goes up only here, after the graph has used it, so a view has the same
            // label in both strings.
            outputs += fmt::format("[v{}]", count++);
        }
    }
    // Stacked into one tall picture, the views follow one another in the raw file: 8 of them for
    // four headings, 12 for six.
    graph += fmt::format("{}vstack={}", outputs, count);
    return ReadFile(
        Ffmpeg(fmt::format("-i {} -filter_complex {} -frames:v 1 -pix_fmt rgb24", Quote(video.string()), Quote(graph)),
               video.string() + ".rgb"));
}

double MeanDifference(const std::vector<uint8_t>& seen, std::string_view expected) {
    double sum = 0;
    // The cast is needed because char may be signed, and at() throws if FFmpeg gave fewer bytes
    // than the view has. Bytes beyond the view belong to the next ones and are left alone.
    for (size_t i = 0; i < seen.size(); ++i) sum += std::abs(seen[i] - uint8_t(expected.at(i)));
    return sum / double(seen.size());
}

TEST(Layouts, ThoseThatWrapAroundMatchFfmpegsViews) {
    AppRig rig;
    rig.stage.headset.eyeSize = {ViewSide, ViewSide};
    rig.Run([](App& app) {
        const TempFolder folder;
        const auto world = Ffmpeg("-filter_complex " + Quote(World) + " -frames:v 1", folder / "world.png");
        for (const auto& [layoutClass, type] : ConstValue::TextureTypesMap) {
            if (type.angle == NoVR) continue;
            const Layout layout{type};
            const auto video = StillVideo(layout.Frame(world), folder / fmt::format("{}.mkv", layoutClass));
            const std::string views = ExpectedViews(layout, video);
            // Undoes the last heading of the layout before, so that each film opens with the head
            // straight.
            app.Input().head = {};
            Watch(app, VideoAs(video, layoutClass));

            std::string_view expected = views;
            for (const Vector2& heading : layout.Headings()) {
                // The first angle turns the gaze down while a heading's pitch counts upwards,
                // hence the minus.
                app.Input().head.rotation = Euler(-heading.y, heading.x, 0);
                for (const Eye eye : {Eye::Left, Eye::Right}) {
                    const auto seen = app.Look(eye).Rgb();
                    // A view that is one degree off differs by about 2. So tiny a cubemap has wider margins
                    // than the smallest mesh expects.
                    EXPECT_LT(MeanDifference(seen, expected), layout.IsEac() ? 2.2 : 1.6)
                        << "layout " << layoutClass << ", eye " << int(eye) << ", yaw " << heading.x << ", pitch "
                        << heading.y;
                    // Drops the view just compared, so that the next one FFmpeg wrote is in front.
                    expected.remove_prefix(seen.size());
                }
            }
        }
    });
}

TEST(Layouts, FlatOnesGiveEachEyeItsPartUprightWhetherCurvedOrNot) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        const auto stereo = [](int width, int height, char axis) {
            return fmt::format("{},split[left][copy];[copy]negate[right];[left][right]{}stack", Quarters(width, height),
                               axis);
        };
        for (const auto& [layoutClass, frame] :
             {std::pair{2, Quarters(160, 90)}, {5, stereo(80, 90, 'h')}, {8, stereo(160, 45, 'v')}}) {
            Watch(app, VideoAs(StillVideo(frame, folder / fmt::format("{}.mkv", layoutClass)), layoutClass));
            for (const bool isCurved : {true, false}) {
                SCOPED_TRACE(fmt::format("layout {}, curved {}", layoutClass, isCurved));
                VideoTextureManager::Singleton()->SetIsCurveScreen(isCurved);
                // Three corners of different colours are enough to catch a picture that is
                // mirrored, upside down or turned.
                for (const auto& [corner, color] :
                     {std::pair{Vector2(-0.9, 0.9), Red}, {{0.9, 0.9}, Green}, {{-0.9, -0.9}, Blue}}) {
                    const Color negative{1 - color.r, 1 - color.g, 1 - color.b};
                    EXPECT_THAT(app.ColorAt(OnScreen(corner), Eye::Left), IsNear(color));
                    // Layout 2 is one picture for both eyes; in the other two the second half of
                    // the frame is the negative.
                    EXPECT_THAT(app.ColorAt(OnScreen(corner), Eye::Right), IsNear(layoutClass == 2 ? color : negative));
                }
            }
        }
    });
}

TEST(Layouts, AHalfSphereIsBlackBehindTheViewer) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        Watch(app, VideoAs(StillVideo("color=white:s=64x64:r=1", folder / "white.mkv"), 0));
        app.Input().head.rotation = Euler(0, 90, 0);
        // Seen along x, the two points lie just before and just behind the edge of the half
        // sphere: 1 in 20 is about 3 degrees either way.
        EXPECT_THAT(app.ColorAt({20, 2, 1}), IsNear(Color::White()));
        EXPECT_THAT(app.ColorAt({20, 2, -1}), IsNear(Color::Black()));
    });
}

/// The patch of a sphere that the file's own mesh covers, 100 degrees wide and 60 high, with the whole frame on it.
std::string OwnMesh() {
    // Neighbouring points are 100 / 5 = 20 degrees apart sideways and 60 / 4 = 15 upwards. The 30
    // points make 20 cells.
    constexpr int Columns = 6, Rows = 5;
    std::vector<std::array<float, 5>> vertices;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // v grows upwards with the pitch: the first point has u = 0 and v = 0 and sits at yaw
            // -50, pitch -30, the lower left corner.
            const float u = float(column) / (Columns - 1), v = float(row) / (Rows - 1);
            const float yaw = glm::radians(100 * u - 50), pitch = glm::radians(60 * v - 30);
            // Right-handed, with -z ahead.
            vertices.push_back(
                {std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch), u, v});
        }
    }
    MeshList triangles;
    for (int row = 0; row + 1 < Rows; ++row) {
        for (int column = 0; column + 1 < Columns; ++column) {
            const int corner = row * Columns + column;
            // Two triangles for each cell, both starting at its lower left point. In row 1, column
            // 2 that is 1 * 6 + 2 = 8, giving 8, 9, 15 and 8, 15, 14.
            triangles.indices.insert(triangles.indices.end(), {corner, corner + 1, corner + Columns + 1, corner,
                                                               corner + Columns + 1, corner + Columns});
        }
    }
    return MeshProjection(MeshBox(vertices, {triangles}), true);
}

TEST(Layouts, AFisheyeFileShowsUprightOnItsOwnMesh) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        // One frame is repeated 59 times and spaced a second apart, so the film lasts a minute
        // while the head is turned about.
        const auto plain = Ffmpeg(
            "-filter_complex " + Quote(Quarters(160, 90) + ",format=yuv420p,trim=end_frame=1,loop=59:1,setpts=N/TB") +
                " -r 1 -c:v libx264",
            folder / "plain.mp4");
        const auto video = folder / "own.mp4";
        // The mesh goes into the file itself, while Watch names the ordinary fisheye layout, so
        // only what is read from the file can replace the stock dome.
        WriteFile(video, WithProjection(ReadFile(plain), OwnMesh(), 0));
        Watch(app, VideoAs(video, 11));

        // Yaw to the right and pitch upwards, in degrees.
        const auto seen = [&](float yaw, float pitch) {
            app.Input().head.rotation = Euler(-pitch, yaw, 0);
            app.Step();
            return app.ColorAt(Camera::Main()->Object().Position() + app.Input().head.rotation * axis::Forward * 10.0f);
        };
        // The stock dome would reach this far.
        EXPECT_TRUE(app.Until([&] { return seen(-70, 10).r < 0.1f; }));
        // Yaw -30 and pitch 15 fall at u = 20 / 100 = 0.2 and v = 45 / 60 = 0.75, in the upper
        // left quarter, which is red. The next three points mirror it into the other quarters.
        EXPECT_THAT(seen(-30, 15), IsNear(Red, 0.05f));
        EXPECT_THAT(seen(30, 15), IsNear(Green, 0.05f));
        EXPECT_THAT(seen(-30, -15), IsNear(Blue, 0.05f));
        EXPECT_THAT(seen(30, -15), IsNear(Color::White(), 0.05f));
        // The mesh ends 30 degrees up, so at 45 nothing is drawn.
        EXPECT_THAT(seen(0, 45), IsNear(Color::Black()));
    });
}

}  // namespace
}  // namespace RidizuZO
