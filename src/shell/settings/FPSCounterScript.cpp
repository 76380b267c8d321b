/*
 * Shows live figures on a plate that hangs before the user's eyes. `Update` moves the overlay
 * towards the head on each call, but rebuilds the text through `Refresh` only when
 * `UpdateInterval` has passed. `BuildDebugInfo` makes the canvas and the label, then hands the
 * label to the component.
 */
#include "shell/settings/FPSCounterScript.h"

#include "foundation/helpers/Device.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Canvas.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/MainProcedure.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

constexpr double UpdateInterval = 1;
constexpr float FollowTime = 0.05f;
constexpr int SortingOrder = 500;

}  // namespace

// The address is looked up once, here, and the later refreshes reuse it.
FPSCounterScript::FPSCounterScript(Text& text) : _text(text), _hostAddress(HelperScript::GetLocalIPAddress()) {
    if (_hostAddress.empty()) _hostAddress = "0.0.0.0";
}

std::string FPSCounterScript::RateColor(float rate, float displayRate) {
    const float low = 0.7f * displayRate;
    const float high = 0.9f * displayRate;
    // Both comparisons are strict, so a rate on a limit is blended and the blend factor stays
    // within 0 and 1. At a display rate of 100 the limits are 70 and 90, and a rate of 80 lies
    // halfway between red and yellow.
    if (rate > high) return "green";
    if (rate < low) return "red";
    const Color color = Lerp(Color::Hex(0xFF0000), Color::Hex(0xFFEB04), InverseLerp(low, high, rate));
    return fmt::format("#{:02X}{:02X}{:02X}", RoundToInt(color.r * 255), RoundToInt(color.g * 255),
                       RoundToInt(color.b * 255));
}

void FPSCounterScript::Update() {
    const SceneObject& head = Camera::Main()->Object();
    // A new short tween towards the current pose on each call makes the overlay glide after the
    // head instead of being locked to it.
    TweenPosition(Object(), head.Position(), FollowTime);
    TweenRotation(Object(), head.Rotation(), FollowTime);
    if (Clock::Now() - _lastUpdate > UpdateInterval) Refresh();
}

void FPSCounterScript::Refresh() {
    _lastUpdate = Clock::Now();
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    const float rate = MainProcedure::Singleton()->CurrentFPS();
    const std::string& revision = HelperScript::SVNVersion;
    _text->SetText(fmt::format(
        "<size=28>{}</size> (<size=24>{}</size><size=18>{}</size>)\nFPS：<color={}>{:.2f}</color>\n"
        "VideoFrame：<color=yellow>{:.2f}</color>\nPro-HD：<color=yellow>{}</color>\nIP: <color=yellow>{}</color>\n"
        "Network Speed: <color=yellow>{:.2f}MB/s</color>",
        HelperScript::GetVersion(), HelperScript::GetVersionCode(), revision.empty() ? "" : "-" + revision,
        RateColor(rate, Headset::Current().RefreshRate()), rate, ZorvixPlayerGetDisplayFPS(),
        OverlayLayerManager::Singleton()->UseRealTimeOverlay() ? "True" : "False", _hostAddress,
        static_cast<double>(player.CacheSpeed()) / 1e6));
}

void BuildDebugInfo(SceneObject& overlay) {
    auto& canvas = overlay.AddChild("Canvas");
    canvas.Add<Canvas>(Canvas::Options{.sortingOrder = SortingOrder});
    // The distance belongs to the canvas and not to the overlay, so turning the overlay with the
    // head swings the plate around it.
    canvas.SetLocalPosition({0, 0, theme::CanvasDistance});
    canvas.SetLocalScale(theme::CanvasScale);

    auto& plate = Box(canvas, "Plate", {.size = {400, Fit}, .offset = {-560, 360}}, {.color = theme::Scrim});
    AsColumn(plate, {.padding = theme::Gap});
    // The text needs `markup` for its size and color tags, and the even digits keep the lines from
    // jittering as the numbers change.
    overlay.Add<FPSCounterScript>(
        Label(plate, "Text", {}, {.size = {Fill}}, {.lines = AnyLines, .tabularFigures = true, .markup = true}));
}

}  // namespace RidizuZO
