#pragma once

#include <array>
#include <optional>

#include "platform/headset/Headset.h"

namespace platform {

/// A headset that does what a test says, and draws off screen. It never waits.
///
/// It starts worn and looking along z, with a tracked right controller that is a cursor, as in a window.
class ScriptedHeadset final : public Headset {
public:
    struct Options {
        std::string model = "Quest 3";
        Vector2Int eyeSize{640, 360};
        float verticalFieldOfView = 60;
    };

    ScriptedHeadset() : ScriptedHeadset(Options{}) {}
    explicit ScriptedHeadset(const Options& options);

    /// What the next frames report.
    InputState& Script() { return _script; }
    /// Moves tracking space to the head's place and heading, as the system's own button does.
    void Recenter();

    /// Drawing is what takes the time, so frames draw nothing until this asks for it.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    /// Whether a frame in which nothing changed is drawn all the same (by default), or left as a window leaves it.
    void SetDrawingUnchangedFrames(bool isDrawn) { _drawsUnchangedFrames = isDrawn; }
    void SetEyeSize(Vector2Int size);
    /// What an eye saw in the last frame that was drawn.
    Snapshot ReadEye(Eye eye) const { return _targets[size_t(eye)].value().Read(); }

    /// The amplitude that was last set.
    float Vibration(Side side) const { return _vibration[side]; }
    /// Those of the last frame.
    const std::vector<CompositorLayer>& Layers() const { return _shownLayers; }

    /// Whether a text field holds the real keyboard, whose keys then stand for no buttons.
    bool IsTextFieldFocused() const { return _textFieldFocused; }

    void SetVibration(Side side, float, float amplitude) override { _vibration[side] = amplitude; }
    void SetTextFieldFocused(bool focused) override { _textFieldFocused = focused; }
    std::vector<float> RefreshRates() const override { return {72, 80, 90, 120}; }
    float RefreshRate() const override { return _refreshRate; }
    void SetRefreshRate(float hertz) override;
    bool SupportsPassthrough() const override { return true; }
    std::span<const EyeView> Eyes() const override { return _views; }
    bool ShouldDraw() const override { return _drawing; }
    bool DrawsUnchangedFrames() const override { return _drawsUnchangedFrames; }
    Viewport BeginEye(Eye eye) override;

private:
    void Poll(InputState& input) override { input = _script; }
    void Present(std::span<const CompositorLayer> layers) override;

    InputState _script;
    float _verticalFieldOfView;
    Vector2Int _eyeSize;
    std::array<EyeView, 2> _views;
    std::array<std::optional<RenderTarget>, 2> _targets;
    std::vector<CompositorLayer> _shownLayers;
    Sided<float> _vibration;
    float _refreshRate = 72;
    bool _textFieldFocused = false;
    bool _drawing = false;
    bool _drawsUnchangedFrames = true;
};

}  // namespace platform
