/*
 * Runs a headset's frame loop on a desktop window. `Poll` waits for the frame's time, sends SDL's
 * events to the `DesktopInput` queue or to the focused text field, fits the views to the window,
 * and lets the queue write the input state. `BeginEye` then gives each eye its part of the
 * picture, and `Present` puts the result on show. The window's size and sample count decide
 * whether the eyes draw into the window itself or into `_target`, and both drawing methods go by
 * whether that target exists.
 */
#include "platform/headset/window/WindowHeadset.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Console.h"
#include "platform/core/Redraw.h"
#include "platform/core/Utf8.h"
#include "platform/scene/Scene.h"
#include "platform/system/Clipboard.h"

namespace platform {
namespace {

constexpr float KeyTurnDegrees = 15;

// These are scancodes, which name a key's place on the keyboard, so the controls stay put on any
// layout. `TextKeys` uses keycodes, which follow the layout, so that Ctrl+V is the key that types
// v.
constexpr std::pair<SDL_Scancode, ControllerButton> ButtonKeys[] = {
    {SDL_SCANCODE_SPACE, ControllerButton::Confirm},    {SDL_SCANCODE_ESCAPE, ControllerButton::Back},
    {SDL_SCANCODE_G, ControllerButton::Grip},           {SDL_SCANCODE_T, ControllerButton::StickClick},
    {SDL_SCANCODE_M, ControllerButton::Menu},           {SDL_SCANCODE_UP, ControllerButton::StickUp},
    {SDL_SCANCODE_DOWN, ControllerButton::StickDown},   {SDL_SCANCODE_LEFT, ControllerButton::StickLeft},
    {SDL_SCANCODE_RIGHT, ControllerButton::StickRight},
};

// These act once when pressed; their release does nothing.
const std::pair<SDL_Scancode, DesktopInput::Change> ActionKeys[] = {
    {SDL_SCANCODE_A, DesktopInput::Turn{{-KeyTurnDegrees, 0}}},
    {SDL_SCANCODE_D, DesktopInput::Turn{{KeyTurnDegrees, 0}}},
    {SDL_SCANCODE_W, DesktopInput::Turn{{0, KeyTurnDegrees}}},
    {SDL_SCANCODE_S, DesktopInput::Turn{{0, -KeyTurnDegrees}}},
    {SDL_SCANCODE_R, DesktopInput::Recenter{}},
};

/// The keys that a text field takes from a real keyboard, beside the characters that the keyboard types.
constexpr std::pair<SDL_Keycode, Key> TextKeys[] = {
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::KeypadEnter},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_a, Key::A},
    {SDLK_c, Key::C},
    {SDLK_v, Key::V},
    {SDLK_x, Key::X},
};

// SDL hands over ownership of the text, so it is copied and then freed with SDL's own function.
std::string DesktopClipboard() {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

/// What an eye `eyeWidth` pixels wide sees: all that the whole window would, unstretched. An eye that has half of it
/// sees that at half the size, and more above and below, so that panels at the sides stay whole.
FieldOfView EyeFieldOfView(float verticalDegrees, Vector2Int window, int eyeWidth) {
    const FieldOfView whole = FieldOfView::Symmetric(verticalDegrees, float(window.x) / float(window.y));
    if (eyeWidth == window.x) return whole;
    // The sides of a view are tangents, so they scale linearly with pixels. For a 1280x720 window
    // at 60 degrees, `whole.up` is 0.577 and `whole.right` 1.026. An eye 640 wide gets 1.026 * 720
    // / 640 = 1.155 upwards, twice as much, which keeps the picture's proportions.
    const float up = whole.right * float(window.y) / float(eyeWidth);
    return {.left = whole.left, .right = whole.right, .down = -up, .up = up};
}

}  // namespace

const std::string_view WindowHeadset::Controls =
    "In a window:\n"
    "  cursor                aims the controller\n"
    "  left button, Space    trigger, A\n"
    "  right button, Escape  Back\n"
    "  wheel, arrow keys     push the stick\n"
    "  middle button         drag to turn the head\n"
    "  A, D, W, S            turn the head 15 degrees left, right, up, down\n"
    "  G, T, M               grip, stick press, menu\n"
    "  R                     recentre";

// `_drawsDirectly` and `_maxSamples` are initialized from the open window, and `FitToWindow` needs
// both, so it can run only here in the body.
WindowHeadset::WindowHeadset(const Options& options)
    : Headset(options.model), _options(options), _window(GlWindow::Open(options.title.c_str(), options.size)) {
    FitToWindow();
    const char* check = std::getenv("ZORVIX_CHECK_REDRAW");
    // Unset, empty and "0" all leave the check off.
    _checksRedraws = check && *check && std::string_view(check) != "0";
    clipboard::Install(DesktopClipboard,
                       [](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); });
}

WindowHeadset::~WindowHeadset() {
    // The installed functions call SDL, whose video subsystem may go when `_window` is destroyed
    // after this body.
    clipboard::Install({}, {});
}

// Losing the focus also drops a composition that was not finished.
void WindowHeadset::SetTextFieldFocused(bool focused) {
    _keysRest = focused;
    if (focused) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        SetComposition({});
    }
}

void WindowHeadset::PlaceTextInput(const Rect& area) {
    // The centre eye's picture fills the window, or in stereo the left half, which the input method takes as its own.
    const Vector2 window{_window->Size()};
    const float width = _options.stereo ? window.x / 2 : window.x;
    // `area` is in fractions of the eye's picture with y upwards, while SDL counts from the top.
    // In a 1280x720 stereo window, an area at (0.25, 0.1) of size (0.5, 0.1) becomes x 160, y 576,
    // w 320, h 72. Width and height are at least 1, so the rectangle is never empty.
    SDL_Rect rect{.x = int(std::lround(area.x * width)),
                  .y = int(std::lround((1 - area.y - area.height) * window.y)),
                  .w = std::max(1, int(std::lround(area.width * width))),
                  .h = std::max(1, int(std::lround(area.height * window.y)))};
    SDL_SetTextInputRect(&rect);
}

void WindowHeadset::Poll(InputState& input) {
    // Waiting comes before reading events, so the frame uses the newest ones. `FitToWindow` must
    // precede `Advance`, which turns the cursor into a direction through the current field of
    // view.
    const float seconds = WaitForFrame();
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    SetShiftHeld((SDL_GetModState() & KMOD_SHIFT) != 0);
    FitToWindow();
    redraw::SetShown(ShouldDraw());
    if (_desktop.Advance(input, _views[0].fieldOfView, seconds)) NoteRecentered();
    input.gamepad = _gamepad.Read();
}

float WindowHeadset::WaitForFrame() {
    // Where the display paces the frames this only stands by, a little faster, for a window that is covered.
    const float rate = RefreshRate() + (_window->IsSynchronized() ? 2 : 0);
    const auto period = std::chrono::duration_cast<RealTime::duration>(std::chrono::duration<float>(1 / rate));
    const RealTime::time_point before = _frameStart;
    // A late frame starts now instead of at its missed time, so a stall is not followed by a burst
    // of short frames. The returned time is therefore never less than one period.
    _frameStart = std::max(before + period, RealTime::now());
    std::this_thread::sleep_until(_frameStart);
    return std::chrono::duration<float>(_frameStart - before).count();
}

void WindowHeadset::FitToWindow() {
    // At least 2 pixels each way, so that each half in stereo has one and no division is by zero.
    const Vector2Int size = glm::max(_window->DrawableSize(), 2);
    const int samples = std::clamp(Settings().multisampling, 1, _maxSamples);
    // Runs every frame, so views and target are rebuilt only on a change.
    if (size == _size && samples == _samples) return;
    redraw::Request();
    _size = size;
    _samples = samples;

    const int eyeWidth = size.x / int(Eyes().size());  // Each eye takes whole pixels.
    _views = EyeView::Pair(EyeFieldOfView(_options.verticalFieldOfView, size, eyeWidth));
    // A single eye looks from the middle of the head, without the sideways offset of a left eye.
    if (!_options.stereo) _views[0].headFromEye = {};

    // The old target must go even when no new one follows, since its presence alone sends the eyes
    // there instead of to the window.
    _target.reset();
    if (samples > 1 || !_drawsDirectly) _target.emplace(size, RenderTarget::Options{.depth = true, .samples = samples});
}

void WindowHeadset::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return Scene::RequestQuit();
        case SDL_WINDOWEVENT:
            // What a window that was covered showed may be gone.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw::Request();
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_MMASK) {
                // A drag over the window's height turns the head by all that an eye sees from top to bottom.
                const FieldOfView& view = _views[0].fieldOfView;
                // In a 720 unit high window with a 60 degree view, a unit is 1/12 of a degree, so
                // a drag of 120 units turns the head by 10. SDL's y grows downwards, hence the
                // minus sign below.
                const float degreesPerUnit =
                    glm::degrees(std::atan(view.up) - std::atan(view.down)) / float(_window->Size().y);
                _desktop.Push(DesktopInput::Turn{Vector2(event.motion.xrel, -event.motion.yrel) * degreesPerUnit});
            }
            // The cursor aims during a drag as well, after the turn has been queued.
            return AimAt({event.motion.x, event.motion.y});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
                const bool isLeft = event.button.button == SDL_BUTTON_LEFT;
                _desktop.Push(DesktopInput::Press{isLeft ? ControllerButton::Trigger : ControllerButton::Back,
                                                  event.button.state == SDL_PRESSED});
            }
            return;
        case SDL_MOUSEWHEEL: return _desktop.Push(DesktopInput::Scroll{{event.wheel.preciseX, event.wheel.preciseY}});
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats reach the text field, so a held Backspace keeps deleting, but they are kept
            // from the buttons, where each would count as another press.
            if (_keysRest && event.key.state == SDL_PRESSED) TypeKey(event.key.keysym.sym, event.key.keysym.mod);
            if (!event.key.repeat) HandleKey(event.key.keysym.scancode, event.key.state == SDL_PRESSED);
            return;
        case SDL_TEXTEDITING:
            if (_keysRest) {
                // Each event replaces the whole composition. Unchanged frames are not drawn here,
                // so the new text has to ask for a redraw.
                SetComposition(utf8::ToUtf16(event.edit.text));
                redraw::Request();
            }
            return;
        case SDL_TEXTINPUT:
            if (_keysRest) {
                // The committed text takes the composition's place, so that is cleared first. A
                // character beyond 16 bits is sent as two presses, one for each half of its
                // surrogate pair.
                SetComposition({});
                for (const char16_t unit : utf8::ToUtf16(event.text.text)) PushKeyPress({.character = unit});
            }
            return;
        default: return;  // The window takes no other events.
    }
}

void WindowHeadset::HandleKey(int scancode, bool held) {
    // A release always counts, or a button could stay down when a text field takes the focus.
    if (held && _keysRest) return;
    for (const auto& [key, button] : ButtonKeys) {
        if (key == scancode) _desktop.Push(DesktopInput::Press{button, held});
    }
    for (const auto& [key, change] : ActionKeys) {
        if (key == scancode && held) _desktop.Push(change);
    }
}

void WindowHeadset::TypeKey(int keycode, int modifiers) {
    const bool control = (modifiers & KMOD_CTRL) != 0;
    // The test for letters relies on the order of `Key`: the letters in the table must not come
    // before `Key::A`, and its other keys must.
    for (const auto& [code, key] : TextKeys) {
        // Letters type through text input, unless they are a shortcut.
        const bool isLetter = key >= Key::A;
        if (code == keycode && (!isLetter || control)) {
            return PushKeyPress({.key = key,
                                 .shift = (modifiers & KMOD_SHIFT) != 0,
                                 .control = control,
                                 .alt = (modifiers & KMOD_ALT) != 0});
        }
    }
}

void WindowHeadset::AimAt(Vector2Int cursor) {
    // The cursor is in window units, so it is divided by `Size`, not by the size in pixels; the
    // half aims at the unit's middle.
    Vector2 point = (Vector2(cursor) + 0.5f) / Vector2(_window->Size());
    // Either half of a stereo window covers the full range. At 1280 units wide, a cursor at 960
    // gives 0.750, then 0.750 * 2 - 1 = 0.501, about the middle of the right eye's picture.
    if (_options.stereo) point.x = point.x * 2 - (point.x < 0.5f ? 0 : 1);
    _desktop.Push(DesktopInput::Aim{{point.x, 1 - point.y}});
}

Viewport WindowHeadset::BeginEye(Eye eye) {
    Viewport viewport = _target ? _target->GetViewport() : Viewport{.size = _size};
    if (_options.stereo) {
        // The right eye takes the odd pixel: a width of 1281 splits into 640 and 641.
        const int middle = _size.x / 2;
        viewport.origin.x = eye == Eye::Left ? 0 : middle;
        viewport.size.x = eye == Eye::Left ? middle : _size.x - middle;
    }
    return viewport;
}

void WindowHeadset::Present(std::span<const CompositorLayer>) {
    // An undrawn frame leaves the last one on show.
    if (!ShouldDraw() || !GetFrameDrawing().isDrawn) return;
    if (_target) {
        // Samples are resolved before the copy, which needs the finished picture.
        _target->Resolve();
        _target->CopyToWindow();
    }
    // This has to read the back buffer before the swap, which leaves its contents undefined.
    if (_checksRedraws) CheckUnchangedFrame();
    _window->Swap();
}

void WindowHeadset::CheckUnchangedFrame() {
    // Four bytes a pixel, so each row meets OpenGL's default alignment of 4 and has no padding.
    std::vector<std::uint8_t> picture(std::size_t(_size.x) * std::size_t(_size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    if (GetFrameDrawing().looksUnchanged && picture != _lastPicture) {
        console::Error("A frame came out different though nothing asked for a redraw");
    }
    // Kept after every check, so each picture is compared with the one presented just before it.
    _lastPicture = std::move(picture);
}

}  // namespace platform
