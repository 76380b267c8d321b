#include "platform/headset/openxr/OpenXrHeadset.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "platform/core/Redraw.h"
#include "platform/headset/CameraRig.h"
#include "platform/headset/Gamepad.h"
#include "platform/headset/openxr/Controllers.h"
#include "platform/headset/openxr/Hands.h"
#include "platform/headset/openxr/LayerList.h"
#include "platform/headset/openxr/Mirror.h"
#include "platform/headset/openxr/Passthrough.h"
#include "platform/render/PixelCopy.h"
#include "platform/scene/Scene.h"

namespace platform::openxr {
namespace {

/// How often the scene is updated while the runtime wants no frames.
constexpr std::chrono::milliseconds IdlePeriod(20);
constexpr int MostSamples = 8;

class OpenXrHeadset final : public Headset {
public:
    OpenXrHeadset(const Options& options, GlWindow::Binding binding);

    void SetVibration(Side side, float frequency, float amplitude) override {
        _controllers.SetVibration(side, frequency, amplitude);
    }
    std::vector<float> RefreshRates() const override;
    float RefreshRate() const override;
    void SetRefreshRate(float hertz) override;
    bool SupportsPassthrough() const override { return _passthrough.IsSupported(); }
    std::shared_ptr<LayerSwapchain> CreateLayerSwapchain(const LayerDescription& description) override;
    std::span<const EyeView> Eyes() const override { return _views; }
    bool ShouldDraw() const override { return _session.IsInFrame() && _session.Frame().shouldRender; }
    Viewport BeginEye(Eye eye) override;
    bool DrawsUnchangedFrames() const override;

private:
    /// An eye is drawn into a target of ours, which alone needs depth and samples, and is then copied to the runtime.
    struct EyeImages {
        std::optional<RenderTarget> target;
        int samples = 0;
        std::unique_ptr<Swapchain> swapchain;
        /// What it showed, where `ZORVIX_CHECK_REDRAW` compares frames that nothing asked to redraw.
        std::vector<uint8_t> lastPicture;
    };

    /// The eye pictures last handed to the runtime, which a frame that would look the same shows again.
    struct DrawnFrame {
        std::array<LayerList::EyePicture, 2> eyes;
        Pose head;
        bool passthrough = false;
    };

    void Poll(InputState& input) override;
    void Present(std::span<const CompositorLayer> layers) override;

    void ReadDevices(InputState& input);
    LayerList::EyePicture HandOver(Eye eye);
    void CheckUnchanged(EyeImages& images) const;
    void SubmitFrame(std::span<const CompositorLayer> layers);
    Vector2Int EyeSize() const;
    /// Runs calls to the runtime. Its loss asks the scene to quit; any other failure only costs this step.
    template <class Step>
    void Attempt(Step step);

    Runtime _runtime;
    Mirror _mirror;
    Session _session{_runtime};
    Controllers _controllers{_runtime, _session};
    Hands _hands{_runtime, _session};
    Passthrough _passthrough{_runtime, _session};
    Gamepad _gamepad;
    XrViewConfigurationView _eyeLimits = _runtime.EyeLimits();
    bool _isSoftware = _mirror.IsSoftware();
    std::vector<float> _rates;  // Empty where the runtime offers no choice.
    std::array<EyeView, 2> _views = EyeView::Pair({});
    std::array<EyeImages, 2> _eyes;
    std::optional<DrawnFrame> _drawn;
    bool _isMirrorCurrent = false;
    bool _checksRedraws = [] {
        const char* check = std::getenv("ZORVIX_CHECK_REDRAW");
        return check && *check && std::string_view(check) != "0";
    }();
    std::string _lastFailure;
    bool _isLost = false;
};

OpenXrHeadset::OpenXrHeadset(const Options& options, GlWindow::Binding binding)
    : Headset(""),
      _runtime(options.appName),
      _mirror(options.appName, options.mirrorSize, _runtime.Has(EglExtension) ? binding : GlWindow::Binding::Glx) {
    SetModel(options.model.value_or(_runtime.Properties().systemName));
    if (_runtime.Has(XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME)) {
        const auto rates = _runtime.Load<PFN_xrEnumerateDisplayRefreshRatesFB>("xrEnumerateDisplayRefreshRatesFB");
        _rates =
            Enumerate(0.0f, "list its refresh rates", [&](auto... list) { return rates(_session.Get(), list...); });
    }
    // A runtime that has no images for us should say so now, while there is still a window to fall back on.
    for (EyeImages& eye : _eyes) eye.swapchain = Swapchain::Open(_session.Get(), EyeSize());
}

template <class Step>
void OpenXrHeadset::Attempt(Step step) {
    if (_isLost) return;
    try {
        step();
    } catch (const Error& failure) {
        if (std::exchange(_lastFailure, failure.what()) != failure.what()) console::Error(failure.what());
        _isLost = failure.IsLoss();
    }
}

// Rates are given in whole hertz, which is how the app and its user know them.
std::vector<float> OpenXrHeadset::RefreshRates() const {
    std::vector<float> rates = _rates.empty() ? std::vector{RefreshRate()} : _rates;
    for (float& rate : rates) rate = std::round(rate);
    return rates;
}

float OpenXrHeadset::RefreshRate() const {
    float hertz = 0;
    if (!_rates.empty() && !_isLost) {
        _runtime.Load<PFN_xrGetDisplayRefreshRateFB>("xrGetDisplayRefreshRateFB")(_session.Get(), &hertz);
    }
    if (hertz > 0) return std::round(hertz);
    const XrDuration period = _session.Frame().predictedDisplayPeriod;
    return period > 0 ? std::round(1e9f / float(period)) : 90;
}

void OpenXrHeadset::SetRefreshRate(float hertz) {
    const auto offered = std::ranges::find_if(_rates, [&](float rate) { return std::abs(rate - hertz) < 0.5f; });
    if (offered == _rates.end()) return;
    Attempt([&] {
        const auto request = _runtime.Load<PFN_xrRequestDisplayRefreshRateFB>("xrRequestDisplayRefreshRateFB");
        Check(request(_session.Get(), *offered), "change the refresh rate");
    });
}

std::shared_ptr<LayerSwapchain> OpenXrHeadset::CreateLayerSwapchain(const LayerDescription& description) {
    if (LayerList::Accepts(_runtime, description)) {
        try {
            return Swapchain::Open(_session.Get(), description.size, description.mipmaps && !_isSoftware);
        } catch (const Error& refusal) {
            console::Warning(refusal.what());
        }
    }
    return Headset::CreateLayerSwapchain(description);
}

void OpenXrHeadset::Poll(InputState& input) {
    Attempt([&] {
        _session.PollEvents();
        if (!_session.IsRunning()) return;
        _session.BeginFrame();
        if (_session.FollowRecentering()) NoteRecentered();
        ReadDevices(input);
    });
    if (!_session.IsInFrame()) {
        input = {.head = input.head};
        std::this_thread::sleep_for(IdlePeriod);
    }
    redraw::SetShown(ShouldDraw());
    input.userPresent = _session.IsWorn();
    input.hasInputFocus = _session.IsFocused();
    if (_mirror.PollClosed() || _session.IsOver() || _isLost) Scene::RequestQuit();
    input.gamepad = _gamepad.Read();
}

void OpenXrHeadset::ReadDevices(InputState& input) {
    const XrSpaceLocation head = _session.Locate(_session.HeadSpace());
    if (head.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) input.head.position = FromXr(head.pose).position;
    if (head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT) input.head.rotation = FromXr(head.pose).rotation;
    _views = _session.LocateEyes().value_or(_views);

    _controllers.Read(input.controllers);
    for (const Side side : BothSides) {
        // Runtimes make up a hand around a controller, and a controller from a hand: only one of them counts.
        const bool holdsController = input.controllers[side].connected && _controllers.IsCertainlyHeld(side);
        input.hands[side] = holdsController || !_session.IsFocused() ? HandState{} : _hands.Read(side, input.head);
        if (input.hands[side].connected) input.controllers[side] = {};
    }
}

Vector2Int OpenXrHeadset::EyeSize() const {
    const Vector2 recommended(_eyeLimits.recommendedImageRectWidth, _eyeLimits.recommendedImageRectHeight);
    const Vector2 largest = Vector2(_eyeLimits.maxImageRectWidth, _eyeLimits.maxImageRectHeight) / recommended;
    const float scale = std::min({Settings().eyeScale, largest.x, largest.y, _isSoftware ? 1 : largest.x});
    return glm::max(Vector2Int(recommended * scale), 16);
}

Viewport OpenXrHeadset::BeginEye(Eye eye) {
    EyeImages& images = _eyes[size_t(eye)];
    const int samples = _isSoftware ? 1 : std::clamp(Settings().multisampling, 1, MostSamples);
    if (!images.target || images.target->Size() != EyeSize() || images.samples != samples) {
        images.samples = samples;
        images.target.emplace(EyeSize(), RenderTarget::Options{.depth = true, .samples = samples});
    }
    return images.target->GetViewport();
}

// The runtime reprojects a picture that it is given again to wherever the head now is, so only a head that stands
// still gets the last one: any move changes the eyes' cameras, and the engine then draws the frame.
bool OpenXrHeadset::DrawsUnchangedFrames() const {
    const int samples = _isSoftware ? 1 : std::clamp(Settings().multisampling, 1, MostSamples);
    const auto isStale = [&](const EyeImages& images) {
        return !images.target || images.target->Size() != EyeSize() || images.samples != samples;
    };
    return !_drawn || _drawn->passthrough != Settings().passthrough || std::ranges::any_of(_eyes, isStale);
}

void OpenXrHeadset::CheckUnchanged(EyeImages& images) const {
    std::vector<uint8_t> picture = images.target->Read().rgba;
    if (GetFrameDrawing().looksUnchanged && picture != images.lastPicture) {
        console::Error("A frame came out different though nothing asked for a redraw");
    }
    images.lastPicture = std::move(picture);
}

LayerList::EyePicture OpenXrHeadset::HandOver(Eye eye) {
    EyeImages& images = _eyes[size_t(eye)];
    auto& [target, samples, swapchain, lastPicture] = images;
    target->Resolve();
    if (_checksRedraws) CheckUnchanged(images);
    if (swapchain->Size() != target->Size()) swapchain = Swapchain::Open(_session.Get(), target->Size());
    const int stage = swapchain->Acquire();
    CopyPixels(*target->GetTexture(), *swapchain->Stages().at(size_t(stage)));
    swapchain->Release(stage);

    const EyeView& view = _views[size_t(eye)];
    const CameraRig* rig = CameraRig::Current();
    const Vector3 camera = rig ? Input().head.Inverse() * rig->EyeAnchor(eye).LocalPosition() : Vector3();
    return {swapchain.get(), view, view.headFromEye.position - camera};
}

void OpenXrHeadset::SubmitFrame(std::span<const CompositorLayer> layers) {
    if (!ShouldDraw()) return _session.EndFrame({}, _passthrough.BlendMode());
    _passthrough.Switch(Settings().passthrough);

    // An undrawn frame names the images released for the last drawn one, with that frame's poses.
    if (GetFrameDrawing().isDrawn || !_drawn) {
        const redraw::Drawing handOver;  // Its copies into the runtime's images change nothing that the eyes see.
        _drawn = {{HandOver(Eye::Left), HandOver(Eye::Right)}, Input().head, Settings().passthrough};
        _isMirrorCurrent = false;
    }
    LayerList list(_runtime, _session, _drawn->head, _drawn->eyes, Settings().sharpening);
    list.Add(_passthrough.BottomLayer());
    list.Add(layers, true);
    list.AddEyes(_passthrough.IsOn());
    list.Add(layers, false);
    _session.EndFrame(list.Headers(), _passthrough.BlendMode());
}

void OpenXrHeadset::Present(std::span<const CompositorLayer> layers) {
    const bool isMirrored = ShouldDraw() && Settings().mirroring;
    if (_session.IsInFrame()) Attempt([&] { SubmitFrame(layers); });
    if (!isMirrored) {
        _mirror.Show(nullptr);
        _isMirrorCurrent = false;
    } else if (_drawn && !_isMirrorCurrent) {
        _isMirrorCurrent = _mirror.Show(_eyes.front().target->GetTexture().get());
    }
}

}  // namespace

std::unique_ptr<Headset> Connect(const Options& options) {
    // EGL can be offered and yet refused: Debian's validation layer is older than its binding, and would report it.
    const char* layers = std::getenv("XR_ENABLE_API_LAYERS");
    if (layers && std::string_view(layers).find("core_validation") != std::string_view::npos) {
        return std::make_unique<OpenXrHeadset>(options, GlWindow::Binding::Glx);
    }
    try {
        return std::make_unique<OpenXrHeadset>(options, GlWindow::Binding::Any);
    } catch (const Error& refusal) {
        console::Warning(fmt::format("{}; trying GLX in place of EGL", refusal.what()));
        return std::make_unique<OpenXrHeadset>(options, GlWindow::Binding::Glx);
    }
}

}  // namespace platform::openxr
