#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/headset/window/GlWindow.h"
#include "platform/render/Texture.h"

namespace platform::openxr {

/// The desktop window that shows onlookers what the headset does, and whose OpenGL context draws the eyes.
class Mirror {
public:
    /// Throws as `GlWindow::Open` does.
    Mirror(const std::string& title, Vector2Int size, GlWindow::Binding binding);

    bool IsSoftware() const { return _window->IsSoftware(); }

    /// Takes the window's events. True when the user has closed it.
    bool PollClosed();

    /// Fills the window with the middle of a picture, or with black for null. It never waits for the desktop's display,
    /// and leaves out frames that onlookers would not miss. True when it showed this one.
    bool Show(const Texture* picture);

private:
    std::unique_ptr<GlWindow> _window;
    std::chrono::milliseconds _interval;
    std::chrono::steady_clock::time_point _shownAt;
};

}  // namespace platform::openxr
