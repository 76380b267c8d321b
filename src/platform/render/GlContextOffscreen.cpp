/*
 * Makes OpenGL contexts that have no window, through EGL on Mesa's surfaceless platform. Offscreen
 * opens the display and builds one context on its first call, then makes it current on each call.
 * CreateShared builds more on the same display. They bind without a surface, so drawing needs a
 * framebuffer object.
 */
#include "platform/render/GlContext.h"

#include <stdexcept>

#define EGL_NO_X11
#include <epoxy/egl.h>

namespace platform {
namespace {

class SurfacelessContext final : public GlContext {
public:
    SurfacelessContext(EGLDisplay display, EGLContext shareWith) : _display(display) {
        static constexpr EGLint Attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        // EGL keeps the chosen API per thread and starts with OpenGL ES, so it is set before the
        // context is made.
        eglBindAPI(EGL_OPENGL_API);
        _context = eglCreateContext(display, EGL_NO_CONFIG_KHR, shareWith, Attributes);
        if (_context == EGL_NO_CONTEXT) throw std::runtime_error("OpenGL 3.3 is not available");
    }
    ~SurfacelessContext() override { eglDestroyContext(_display, _context); }

    std::unique_ptr<GlContext> CreateShared() override {
        return std::make_unique<SurfacelessContext>(_display, _context);
    }
    void* ProcAddress(const char* name) const override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

private:
    void Bind(bool current) override {
        // Chosen again because a shared context may be bound on another thread than the one that
        // made it.
        eglBindAPI(EGL_OPENGL_API);
        if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, current ? _context : EGL_NO_CONTEXT)) {
            throw std::runtime_error("The OpenGL context cannot be used on this thread");
        }
    }

    EGLDisplay _display;
    EGLContext _context;
};

EGLDisplay OpenDisplay() {
    // The extension is checked first, since epoxy ends the process when it cannot resolve a
    // function that is called.
    if (epoxy_has_egl() && epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    throw std::runtime_error("OpenGL is not available off screen");
}

}  // namespace

GlContext& GlContext::Offscreen() {
    // It is never destroyed, since shaders and glyphs are cached for as long as the process lives.
    static GlContext* const context = std::make_unique<SurfacelessContext>(OpenDisplay(), EGL_NO_CONTEXT).release();
    context->MakeCurrent();
    return *context;
}

}  // namespace platform
