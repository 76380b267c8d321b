#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/headset/CompositorLayer.h"
#include "platform/headset/InputState.h"
#include "platform/headset/KeyPress.h"
#include "platform/render/Camera.h"

namespace platform {

/// How the compositor sharpens layers. Settings store the member's name.
NAMED_ENUM(LayerSharpening, None = 0, Normal = 0x2000, Quality = 0x10000, Automatic = 0x40000);

/// What the app asks of the display. From the next frame on, each form does as much of it as it can and should.
struct DisplaySettings {
    /// The size of an eye's picture, as a multiple of what the headset recommends.
    float eyeScale = 1;
    int multisampling = 1;
    /// From 0, which is off, to 3.
    int foveationLevel = 0;
    bool eyeTrackedFoveation = false;
    int cpuLevel = 2;
    int gpuLevel = 2;
    LayerSharpening sharpening = LayerSharpening::None;
    /// Onlookers get to see the left eye.
    bool mirroring = true;
    /// The real room shows wherever nothing is drawn.
    bool passthrough = false;
};

/// Where an eye is in this frame, and how much it sees.
struct EyeView {
    Eye eye = Eye::Left;
    Pose headFromEye;
    FieldOfView fieldOfView;

    /// The eyes of an average adult, for the forms that measure nobody's.
    static std::array<EyeView, 2> Pair(const FieldOfView& fieldOfView);
};

/// The display and the input devices, whichever form they take: OpenXR, a window, or a test's script. There is one at
/// a time. It makes the main thread's OpenGL context, and belongs to that thread.
///
/// A frame is `BeginFrame`, the scene's update, `BeginEye` and `EndEye` around each of `Eyes`, and `EndFrame`.
class Headset {
public:
    virtual ~Headset();
    Headset(const Headset&) = delete;
    Headset& operator=(const Headset&) = delete;

    /// Throws std::logic_error when there is none.
    static Headset& Current();
    static bool IsPresent();

    /// Such as "Quest 3".
    const std::string& Model() const { return _model; }

    /// The same all through a frame.
    const InputState& Input() const { return _input; }
    const ControllerState& Controller(Side side) const { return _input.controllers[side]; }
    const HandState& Hand(Side side) const { return _input.hands[side]; }

    /// Goes on until it is set to an amplitude of 0. Both run from 0 to 1.
    virtual void SetVibration(Side /*side*/, float /*frequency*/, float /*amplitude*/) {}

    /// The runtime's id of a sound device that is the headset's own. No OpenXR runtime gives one, so it is empty: the
    /// sound goes to the computer's output, which the desktop may well have moved to the headset.
    std::string AudioOutputId() const { return {}; }

    /// While a text field has the focus, the keys of a real keyboard stand for no buttons.
    virtual void SetTextFieldFocused(bool /*focused*/) {}
    /// What a real keyboard typed since they were last taken, in order; only while a text field has the focus.
    std::vector<KeyPress> TakeKeyPresses() { return std::exchange(_keyPresses, {}); }
    /// For the forms that have a keyboard, and for tests.
    void PushKeyPress(const KeyPress& press) { _keyPresses.push_back(press); }
    /// What an input method of the desktop is composing for the focused field and has not typed yet; empty while it
    /// composes nothing. What it then types comes as key presses.
    const std::u16string& Composition() const { return _composition; }
    void SetComposition(std::u16string composition) { _composition = std::move(composition); }
    /// Where the focused field's caret is in the picture, from (0, 0) at its lower left to (1, 1) at its upper right,
    /// so that a desktop input method can put its candidates beside it.
    void SetTextInputArea(const Rect& area) {
        _textInputArea = area;
        PlaceTextInput(area);
    }
    const Rect& TextInputArea() const { return _textInputArea; }
    /// Whether a real keyboard holds Shift, with which a press in a text field extends its selection. Set by the
    /// forms that have a keyboard, and by tests.
    bool IsShiftHeld() const { return _shiftHeld; }
    void SetShiftHeld(bool held) { _shiftHeld = held; }

    /// In hertz. A request for a rate that is not offered changes nothing.
    virtual std::vector<float> RefreshRates() const = 0;
    virtual float RefreshRate() const = 0;
    virtual void SetRefreshRate(float /*hertz*/) {}

    DisplaySettings& Settings() { return _settings; }
    const DisplaySettings& Settings() const { return _settings; }
    virtual bool SupportsPassthrough() const { return false; }

    /// The runtime's own images where it can show such a layer, and else a plain texture that the engine composites.
    virtual std::shared_ptr<LayerSwapchain> CreateLayerSwapchain(const LayerDescription& description);
    /// Shows a layer in this frame, in front of those of its kind that came before.
    void SubmitLayer(CompositorLayer layer) { _layers.push_back(std::move(layer)); }
    /// Those of this frame so far.
    std::span<const CompositorLayer> SubmittedLayers() const { return _layers; }

    /// Raised by `BeginFrame`, once the new input can be read.
    Event<> OnMounted;
    Event<> OnUnmounted;
    Event<> OnInputFocusAcquired;
    Event<> OnInputFocusLost;
    /// Tracking space has moved to where the head is.
    Event<> OnRecentered;
    /// Raised before those: the camera rig follows the head here, so that their handlers find it in its new place.
    Event<> OnInputRead;

    /// Waits until the display wants a frame, and reads the input.
    void BeginFrame();
    /// Left and right, or the left alone in a plain window.
    virtual std::span<const EyeView> Eyes() const = 0;
    /// False while nobody would see the eyes, which are then not begun.
    virtual bool ShouldDraw() const = 0;
    /// Where to draw: sRGB, with depth.
    virtual Viewport BeginEye(Eye eye) = 0;
    virtual void EndEye(Eye /*eye*/) {}
    void EndFrame();

    /// Whether a frame that would look like the last one must still be drawn. A runtime's compositor waits for every
    /// frame; a window keeps showing the last one.
    virtual bool DrawsUnchangedFrames() const { return true; }

    /// How the engine drew the eyes of this frame, for `Present`.
    struct FrameDrawing {
        bool isDrawn = true;
        bool looksUnchanged = false;  ///< Nothing asked for a redraw; a check draws such a frame all the same.
    };
    void SetFrameDrawing(FrameDrawing drawing) { _drawing = drawing; }

protected:
    explicit Headset(std::string model);

    /// Paces the frame and brings the input of the frame before up to date. It need only say what is held: edges,
    /// stick directions and events are worked out from that. A form that is closed calls `Scene::RequestQuit`.
    virtual void Poll(InputState& input) = 0;
    /// Shows the eyes, with those layers below and above them whose images belong to a runtime.
    virtual void Present(std::span<const CompositorLayer> layers) = 0;
    /// Tells the desktop where text is typed; a form without a desktop has no use for it.
    virtual void PlaceTextInput(const Rect& /*area*/) {}

    const FrameDrawing& GetFrameDrawing() const { return _drawing; }

    /// For `Poll`.
    void NoteRecentered() { _recentered = true; }
    void SetModel(std::string model) { _model = std::move(model); }

private:
    std::string _model;
    InputState _input;
    DisplaySettings _settings;
    std::vector<CompositorLayer> _layers;
    std::vector<KeyPress> _keyPresses;
    std::u16string _composition;
    Rect _textInputArea;
    bool _shiftHeld = false;
    bool _recentered = false;
    FrameDrawing _drawing;
};

}  // namespace platform
