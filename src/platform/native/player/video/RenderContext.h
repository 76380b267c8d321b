#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <mpv/render.h>

namespace platform {

class Mpv;

/// mpv's side of a renderer. One thread at a time.
class RenderContext {
public:
    /// `onUpdate` is called on mpv's threads, and must do no more than wake another. Throws std::runtime_error.
    RenderContext(Mpv& mpv, const char* api, std::vector<mpv_render_param> setup, std::function<void()> onUpdate);
    RenderContext(const RenderContext&) = delete;

    /// After `onUpdate`: whether there is a frame to take. The emptiness after a file's last frame is none.
    bool HasFrame();

    /// These two take the frame at once. Waiting for its time would slow the headset to the film's rate.
    bool Render(std::vector<mpv_render_param> target);
    void Skip();

private:
    std::function<void()> _onUpdate;
    std::unique_ptr<mpv_render_context, decltype(&mpv_render_context_free)> _context{nullptr, mpv_render_context_free};
};

}  // namespace platform
