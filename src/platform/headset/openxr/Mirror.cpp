/*
 * Copies the headset's picture to a desktop window at a limited rate, and reports when the user
 * closes that window.
 */
#include "platform/headset/openxr/Mirror.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/PixelCopy.h"

namespace platform::openxr {

// At most about 66 pictures a second, or 10 with software rendering. `_window` is declared before
// `_interval`, which needs it here.
Mirror::Mirror(const std::string& title, Vector2Int size, GlWindow::Binding binding)
    : _window(GlWindow::Open(title.c_str(), size, binding)), _interval(IsSoftware() ? 100 : 15) {
    _window->Unsynchronize();
}

bool Mirror::PollClosed() {
    bool closed = false;
    for (SDL_Event event; SDL_PollEvent(&event);) closed = closed || event.type == SDL_QUIT;
    return closed;
}

bool Mirror::Show(const Texture* picture) {
    const auto now = std::chrono::steady_clock::now();
    // Leaves `_shownAt` alone, so a skipped picture does not delay the next one.
    if (now - _shownAt < _interval || _window->IsMinimized()) return false;
    _shownAt = now;

    if (picture) {
        // Keeps the target at least one pixel in each direction.
        CopyPixelsToWindow(*picture, glm::max(_window->DrawableSize(), 1));
    } else {
        constexpr GLfloat Black[] = {0, 0, 0, 1};
        glClearBufferfv(GL_COLOR, 0, Black);
    }
    _window->Swap();
    return true;
}

}  // namespace platform::openxr
