/*
 * Drives the frame loop: each frame begins on the headset, updates sound and scene, draws if the
 * headset wants it, and ends on both. Draw asks FrameWatch whether anything changed and skips the
 * eyes when the last picture can stay. The scene hears of focus through the headset's events.
 */
#include "platform/engine/Engine.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/Redraw.h"
#include "platform/headset/CameraRig.h"

namespace platform {
namespace {

/// A test can have every frame drawn, so that the window compares those that should have looked unchanged.
bool ChecksRedraws() {
    static const bool checks = [] {
        const char* check = std::getenv("ZORVIX_CHECK_REDRAW");
        // Unset, empty and "0" all leave the check off.
        return check && *check && std::string_view(check) != "0";
    }();
    return checks;
}

}  // namespace

Engine::Engine(std::unique_ptr<Headset> headset, const std::string& audioTarget)
    : _headset(std::move(headset)), _audio(audioTarget) {
    _headset->OnInputFocusAcquired.Subscribe(&_subscriber, [this] { _scene.NotifyFocus(true); });
    _headset->OnInputFocusLost.Subscribe(&_subscriber, [this] { _scene.NotifyFocus(false); });
}

void Engine::RunFrame() {
    _headset->BeginFrame();
    _audio.Update();
    _scene.Update();
    if (_headset->ShouldDraw()) Draw();
    _headset->EndFrame();
    _scene.EndFrame();
}

void Engine::Run() {
    while (!Scene::IsQuitRequested()) RunFrame();
    _scene.NotifyQuit();
}

void Engine::Draw() {
    Camera::PrepareFrame();
    // Called before the other conditions, and not within them, because it also takes the pending
    // redraw request and stores the views for the next comparison.
    const bool looksUnchanged = !_watch.HasChanged(*_headset);
    const bool isDrawn = !looksUnchanged || _headset->DrawsUnchangedFrames() || ChecksRedraws();
    // The headset is told even when nothing is drawn, so this precedes the return.
    _headset->SetFrameDrawing({.isDrawn = isDrawn, .looksUnchanged = looksUnchanged});
    if (!isDrawn) return;

    const redraw::Drawing drawing;
    const CameraRig* rig = CameraRig::Current();
    for (const EyeView& view : _headset->Eyes()) {
        const Viewport viewport = _headset->BeginEye(view.eye);
        if (rig) {
            _compositor.Render(*_headset, rig->EyeCamera(view.eye), viewport, view.eye);
        } else {
            const DrawContext blank(viewport, {}, Color::Black());
        }
        _headset->EndEye(view.eye);
    }
}

}  // namespace platform
