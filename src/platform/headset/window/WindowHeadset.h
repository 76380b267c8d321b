#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/headset/Gamepad.h"
#include "platform/headset/Headset.h"
#include "platform/headset/window/DesktopInput.h"
#include "platform/headset/window/GlWindow.h"

union SDL_Event;

namespace platform {

/// A desktop window that stands in for a headset: always worn, with a right controller that the cursor aims.
///
/// It draws at its own size whatever the eye scale, multisamples only as far as that is cheap, and takes no notice of
/// the mirroring setting. Closing it asks the scene to quit.
class WindowHeadset final : public Headset {
public:
    struct Options {
        std::string title;
        std::string model;
        Vector2Int size{1280, 720};
        /// That of the whole window.
        float verticalFieldOfView = 60;
        /// The left eye fills the left half and the right eye the right, and each sees all that the whole window
        /// would, at half the size, with more above and below. Otherwise the left eye fills it all.
        bool stereo = false;
    };

    /// What the mouse and the keys do, for `--help`.
    static const std::string_view Controls;

    /// Throws as `GlWindow::Open` does.
    explicit WindowHeadset(const Options& options);

    ~WindowHeadset() override;

    /// While it is set, what the keyboard types goes to the field, and the desktop's input method may compose it.
    void SetTextFieldFocused(bool focused) override;
    std::vector<float> RefreshRates() const override { return {RefreshRate()}; }
    float RefreshRate() const override { return _window->RefreshRate(); }
    std::span<const EyeView> Eyes() const override { return {_views.data(), _options.stereo ? 2u : 1u}; }
    bool ShouldDraw() const override { return !_window->IsMinimized(); }
    bool DrawsUnchangedFrames() const override { return false; }
    Viewport BeginEye(Eye eye) override;

private:
    using RealTime = std::chrono::steady_clock;

    void Poll(InputState& input) override;
    void PlaceTextInput(const Rect& area) override;
    void Present(std::span<const CompositorLayer> layers) override;

    /// Returns the seconds since the frame before.
    float WaitForFrame();
    void FitToWindow();
    void Handle(const SDL_Event& event);
    void HandleKey(int scancode, bool held);
    void TypeKey(int keycode, int modifiers);
    void AimAt(Vector2Int cursor);
    /// With ZORVIX_CHECK_REDRAW set: reports a frame that nothing asked to redraw, yet came out different.
    void CheckUnchangedFrame();

    Options _options;
    std::unique_ptr<GlWindow> _window;
    Gamepad _gamepad;
    DesktopInput _desktop;
    bool _keysRest = false;
    bool _drawsDirectly = _window->IsFitForScenes();
    int _maxSamples = _window->IsSoftware() ? 1 : 4;
    std::array<EyeView, 2> _views;
    Vector2Int _size;
    int _samples = 1;
    std::optional<RenderTarget> _target;  // Only where the window cannot take the eyes itself.
    RealTime::time_point _frameStart = RealTime::now();
    bool _checksRedraws = false;
    std::vector<std::uint8_t> _lastPicture;  // What the window showed, while checking.
};

}  // namespace platform
