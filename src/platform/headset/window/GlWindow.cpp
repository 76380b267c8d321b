/*
 * Opens an SDL window with an OpenGL 3.3 core context, trying ever plainer settings until one
 * works. `Open` sets SDL's hints and attributes, which the constructor then uses to create the
 * window and the context. Queries, swapping and sharing work on that pair afterwards. Hints and
 * attributes are global to SDL, so their order relative to creating a window matters.
 */
#include "platform/headset/window/GlWindow.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/headset/QuietDrivers.h"

namespace platform {
namespace {

// A variable that is set but empty counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

void SetHints() {
    // Left to itself SDL would fall back on a window that nobody can see.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that gives the window focus also arrives as a button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    // Xlib's own handler ends the process when a driver refuses a context, although SDL reports that too.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

}  // namespace

GlWindow::VideoSystem::VideoSystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error("there is no display to open a window on; check DISPLAY or WAYLAND_DISPLAY");
    }
}

GlWindow::VideoSystem::~VideoSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Attempts run from EGL with sRGB, through GLX with sRGB, to the same two without it;
// `Binding::Glx` skips the EGL ones. Only the last failure reaches the final message.
std::unique_ptr<GlWindow> GlWindow::Open(const char* title, Vector2Int size, Binding binding) {
    struct Attempt {
        bool egl;
        bool srgb;
    };

    SetHints();
    const QuietDrivers quiet;
    std::string failure;
    for (const Attempt attempt : {Attempt{true, true}, {false, true}, {true, false}, {false, false}}) {
        if (attempt.egl && binding == Binding::Glx) continue;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, attempt.egl ? "1" : "0");
        // Attributes can be set only while the video subsystem is up, and starting it resets them,
        // so this count is taken first. The window takes its own count, which keeps SDL running
        // after this one ends. It stands outside the `try`, so a missing display ends the search
        // at once with its own message.
        const VideoSystem video;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
            SDL_GL_SetAttribute(channel, 8);
        // The plain attempts ask for no depth either, as such a window need only show a finished
        // picture.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attempt.srgb ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, attempt.srgb);
        try {
            auto window = std::make_unique<GlWindow>(title, size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            window->MakeCurrent();
            window->_isSynchronized = !window->IsSoftware() && SDL_GL_SetSwapInterval(1) == 0;
            SDL_StopTextInput();  // Or an input method would take the keys.
            return window;
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    }
    throw std::runtime_error(fmt::format("OpenGL 3.3 is not available: {}", failure));
}

// A failed window leaves the context null too, so one check covers both. The members are released
// in reverse order: context, window, then the video subsystem.
GlWindow::GlWindow(const char* title, Vector2Int size, uint32_t flags)
    : _window(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | flags),
              SDL_DestroyWindow),
      _context(_window ? SDL_GL_CreateContext(_window.get()) : nullptr, SDL_GL_DeleteContext) {
    if (!_context) throw std::runtime_error(SDL_GetError());
}

Vector2Int GlWindow::DrawableSize() const {
    Vector2Int size;
    SDL_GL_GetDrawableSize(_window.get(), &size.x, &size.y);
    return size;
}

Vector2Int GlWindow::Size() const {
    Vector2Int size;
    SDL_GetWindowSize(_window.get(), &size.x, &size.y);
    return size;
}

bool GlWindow::IsMinimized() const {
    return SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_MINIMIZED;
}

bool GlWindow::IsFitForScenes() const {
    // These starting values make the answer false if a query fails and writes nothing. The queries
    // concern the bound framebuffer, so the window's own must be bound and its context current.
    GLint encoding = GL_LINEAR, depth = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                          &encoding);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depth);
    return encoding == GL_SRGB && depth != GL_NONE;
}

float GlWindow::RefreshRate() const {
    // Zeroed, so a failed query ends in the fallback of 60.
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_window.get()), &mode);
    return mode.refresh_rate > 0 ? float(mode.refresh_rate) : 60;
}

void GlWindow::Unsynchronize() {
    SDL_GL_SetSwapInterval(0);
    _isSynchronized = false;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(_window.get());
}

std::unique_ptr<GlContext> GlWindow::CreateShared() {
    // GLX makes no context current without a window.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    // The new context shares with whichever is current on this thread, so this window's must be
    // current on entry. Creating it makes the new one current, hence the switch back below.
    auto shared = std::make_unique<GlWindow>("", Vector2Int(1), SDL_WINDOW_HIDDEN);
    MakeCurrent();
    return shared;
}

void* GlWindow::ProcAddress(const char* name) const {
    return SDL_GL_GetProcAddress(name);
}

GlContext::NativeDisplay GlWindow::Display() const {
    SDL_SysWMinfo info{};
    // SDL reads this version to learn the layout of the struct, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(_window.get(), &info)) return {};
    if (info.subsystem == SDL_SYSWM_WAYLAND) return {.wayland = info.info.wl.display};
    return {.x11 = info.info.x11.display};
}

void GlWindow::Bind(bool current) {
    // A null context releases the one that is current on the calling thread.
    if (SDL_GL_MakeCurrent(_window.get(), current ? _context.get() : nullptr) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

}  // namespace platform
