/*
 * Measures what a large interface costs in each frame when nothing changes and when one text does.
 * Interface builds nested layout groups of buttons on a test stage, and its Frame runs pointer,
 * ray cast, stage step and camera preparation. The benchmarks either count the rectangles laid out
 * or express the time as a share of a 90 Hz frame.
 */
#include "Verdict.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/pointer/PointerDispatcher.h"
#include "platform/ui/pointer/Raycaster.h"
#include "support/Stage.h"

namespace platform {
namespace {

constexpr int Canvases = 10;
constexpr int RowsPerCanvas = 10;
constexpr int ButtonsPerRow = 10;  // Of two graphics each.
constexpr int Frames = 200;
constexpr double FrameAt90Hz = 1.0 / 90;

// Both axes fit their content, so a group's size follows its children, and a label that changes
// size can affect its button, row and canvas.
SceneObject& AddGroup(SceneObject& object, Axis direction) {
    object.Add<LayoutGroup>(LayoutGroup::Rules{.direction = direction, .spacing = 4, .padding = 4});
    for (const Axis axis : {Horizontal, Vertical}) RectOf(object).SetFitsContent(axis, true);
    return object;
}

/// 2,000 graphics, all of which take rays, on 10 canvases.
class Interface {
public:
    Interface() {
        for (int i = 0; i < Canvases; ++i) AddCanvas({i * 4.0f, 0, 5});
        // The first frame does the initial layout, so that the frames measured later start from a
        // settled interface.
        Frame();
    }

    /// Everything that the interface does in a frame, short of rasterising. The rays miss, so they try every graphic.
    void Frame() {
        // The ray leaves the origin and is 3 units up where it reaches the canvases' depth of 5,
        // above their centres at height 0.
        const Ray ray{{}, Normalized({0, 3, 5})};
        _pointer.Process({ray});
        benchmark::DoNotOptimize(Raycaster::CastAll(ray));
        _stage.Step();
        Camera::PrepareFrame();
    }

    Text& LastLabel() const { return *_label; }

private:
    void AddCanvas(Vector3 position) {
        SceneObject& canvas = AddGroup(SceneObject::Create("Canvas"), Vertical);
        canvas.SetLocalPosition(position);
        canvas.SetLocalScale(0.003f);
        canvas.Add<Canvas>();
        canvas.Add<CanvasRaycaster>();
        for (int y = 0; y < RowsPerCanvas; ++y) {
            SceneObject& row = AddGroup(canvas.AddChild("Row"), Horizontal);
            for (int x = 0; x < ButtonsPerRow; ++x) AddButton(row, fmt::format("Item {}", y * ButtonsPerRow + x));
        }
    }

    void AddButton(SceneObject& row, const std::string& caption) {
        SceneObject& button = AddGroup(row.AddChild("Button"), Horizontal);
        button.Add<Image>(BoxShape{.radius = 8}).SetRaycastTarget(true);
        // Each button replaces the last, so this ends as "Item 99" on the tenth canvas.
        _label = button.AddChild("Text").Add<Text>(TextFormat{}, caption);
        _label->SetRaycastTarget(true);
        for (const Axis axis : {Horizontal, Vertical}) RectOf(*_label).SetFitsContent(axis, true);
    }

    test::Stage _stage;
    PointerDispatcher _pointer;
    Ref<Text> _label;
};

double ShareOfAFrame(const std::function<void(int)>& frame) {
    const auto run = [&] {
        for (int i = 0; i < Frames; ++i) frame(i);
    };
    // If 200 frames take 0.2 s, one takes 1 ms, which is 0.09 of a 90 Hz frame and just within the
    // limit of 0.1.
    return bench::Seconds(run, 5) / Frames / FrameAt90Hz;
}

void UnchangedFrameLayouts(benchmark::State& state) {
    Interface interface;
    // Read after the constructor's frame, whose layouts would otherwise be counted. With a limit
    // of 0, a single rectangle laid out again is too many.
    const std::size_t before = RectTransform::LayoutCount();
    for (auto _ : state) interface.Frame();
    bench::Verdict(state, "rectangles laid out in unchanged frames", RectTransform::LayoutCount() - before, 0);
}
// Here each iteration is one frame, while the timed benchmarks run their 200 frames inside a
// single iteration.
BENCHMARK(UnchangedFrameLayouts)->Iterations(Frames);

void UnchangedFrame(benchmark::State& state) {
    Interface interface;
    for (auto _ : state) {
        bench::Verdict(state, "two ray casts and the update of 2,000 graphics, in 90 Hz frames",
                       ShareOfAFrame([&](int) { interface.Frame(); }), 0.1);
    }
}
BENCHMARK(UnchangedFrame)->Iterations(1);

void FrameWithANewText(benchmark::State& state) {
    Interface interface;
    const auto frame = [&](int number) {
        // Numbers run from 0 to 199 and then start again at 0, so the text differs from the
        // previous frame's even between runs.
        interface.LastLabel().SetText(std::to_string(number));
        interface.Frame();
    };
    for (auto _ : state) {
        bench::Verdict(state, "the same with a text that changes in every frame", ShareOfAFrame(frame), 0.1);
    }
}
BENCHMARK(FrameWithANewText)->Iterations(1);

}  // namespace
}  // namespace platform
