/*
 * Wraps an mpv render context: the constructor starts it and hooks up the update callback, after
 * which HasFrame tells whether there is something for Render or Skip to take.
 */
#include "platform/native/player/video/RenderContext.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/native/player/Mpv.h"

namespace platform {

RenderContext::RenderContext(Mpv& mpv, const char* api, std::vector<mpv_render_param> setup,
                             std::function<void()> onUpdate)
    : _onUpdate(std::move(onUpdate)) {
    // mpv reads parameters up to an entry of type zero, which the empty braces add.
    setup.insert(setup.end(), {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)}, {}});
    mpv_render_context* context = nullptr;
    if (const int error = mpv_render_context_create(&context, mpv.Handle(), setup.data()); error < 0) {
        throw std::runtime_error(fmt::format("mpv's {} renderer did not start: {}", api, mpv_error_string(error)));
    }
    _context.reset(context);
    const auto notify = [](void* self) { static_cast<RenderContext*>(self)->_onUpdate(); };
    // mpv keeps this raw pointer, so the object must stay where it is; with its copy constructor
    // deleted it cannot be moved either.
    mpv_render_context_set_update_callback(context, notify, this);
}

bool RenderContext::HasFrame() {
    if ((mpv_render_context_update(_context.get()) & MPV_RENDER_UPDATE_FRAME) == 0) return false;
    mpv_render_frame_info frame{};
    mpv_render_context_get_info(_context.get(), {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &frame});
    return (frame.flags & MPV_RENDER_FRAME_INFO_PRESENT) != 0;
}

bool RenderContext::Render(std::vector<mpv_render_param> target) {
    int waits = 0;
    target.insert(target.end(), {{MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &waits}, {}});
    return mpv_render_context_render(_context.get(), target.data()) >= 0;
}

void RenderContext::Skip() {
    // Goes through Render, so that a frame thrown away is not waited for either.
    int skips = 1;
    Render({{MPV_RENDER_PARAM_SKIP_RENDERING, &skips}});
}

}  // namespace platform
