/*
 * Has mpv render through OpenGL directly into the surface's framebuffer. mpv's update callback and
 * SetSize only leave flags and a size behind; Draw, on the GL thread, takes the flags down and
 * decides whether to render, skip or do nothing.
 */
#include <atomic>

#include <fcntl.h>
#include <mpv/render_gl.h>

#include "platform/core/FileIo.h"
#include "platform/native/player/video/FrameRenderer.h"
#include "platform/native/player/video/RenderContext.h"
#include "platform/render/GlContext.h"

namespace platform {
namespace {

/// mpv's own shaders draw straight into the surface, from the decoder's memory where the driver allows.
class GlFrameRenderer final : public FrameRenderer {
public:
    // _context is declared last because Setup reads members above it and the callback writes one.
    // It is also destroyed first, so that mpv can no longer call back into them.
    explicit GlFrameRenderer(Mpv& mpv)
        : _context(mpv, MPV_RENDER_API_TYPE_OPENGL, Setup(), [this] { _isUpdated = true; }) {}

    void SetSize(ImageSize size) override {
        _size = size;
        _isResized = true;
    }

    bool HasNews() const override { return _isUpdated || _isResized; }

    bool Draw(VideoSurface& surface, VideoSurface::Format format, const ColourAdjustment& colour, bool again) override {
        // The flag falls before mpv is asked, so an update that comes meanwhile raises it again
        // for the next Draw.
        const bool hasFrame = _isUpdated.exchange(false) && _context.HasFrame();
        const bool isResized = _isResized.exchange(false);
        // Read after its flag is cleared, while SetSize writes it before raising the flag: a size
        // set in between is used now or at the next Draw, and is not lost.
        format.size = _size;
        if (format.size.IsEmpty()) {
            // The frame is still taken, or mpv's playback would wait for it.
            if (hasFrame) _context.Skip();
            return false;
        }
        if (!hasFrame && !isResized && !again) return false;

        surface.SetFormat(format);
        surface.Render(
            [&](std::uint32_t framebuffer, int glFormat) {
                mpv_opengl_fbo target{static_cast<int>(framebuffer), format.size.width, format.size.height, glFormat};
                // OpenGL counts rows from the bottom, so mpv has to turn its output over.
                int bottomFirst = 1;
                int depth = format.isDeep ? 10 : 8;
                _context.Render({{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                 {MPV_RENDER_PARAM_FLIP_Y, &bottomFirst},
                                 {MPV_RENDER_PARAM_DEPTH, &depth}});
            },
            colour);
        return true;
    }

private:
    /// Hardware decoders are reached through the display server, or without one through the first GPU.
    std::vector<mpv_render_param> Setup() {
        std::vector<mpv_render_param> setup{{MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &_functions}};
        const GlContext::NativeDisplay display = GlContext::Current()->Display();
        if (display.x11 != nullptr) setup.push_back({MPV_RENDER_PARAM_X11_DISPLAY, display.x11});
        if (display.wayland != nullptr) setup.push_back({MPV_RENDER_PARAM_WL_DISPLAY, display.wayland});
        if (_gpu) setup.push_back({MPV_RENDER_PARAM_DRM_DISPLAY_V2, &_drm});
        return setup;
    }

    mpv_opengl_init_params _functions{
        .get_proc_address = [](void*, const char* name) { return GlContext::Current()->ProcAddress(name); }};
    FileDescriptor _gpu{open("/dev/dri/renderD128", O_RDWR | O_CLOEXEC)};
    // Takes its descriptor from _gpu, which must therefore be declared before it.
    mpv_opengl_drm_params_v2 _drm{.fd = -1, .render_fd = _gpu.Get()};

    std::atomic<ImageSize> _size;
    std::atomic<bool> _isUpdated = false;
    std::atomic<bool> _isResized = false;
    RenderContext _context;
};

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::CreateOpenGl(Mpv& mpv) {
    return std::make_unique<GlFrameRenderer>(mpv);
}

}  // namespace platform
