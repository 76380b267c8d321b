#pragma once

#include <memory>

#include "platform/core/Maths.h"
#include "platform/render/GlContext.h"

struct SDL_Window;

namespace platform {

/// A desktop window and its OpenGL context, which is current when it opens. It prefers EGL, which hardware decoders
/// need to hand over frames without a copy. Main thread only, but for making a shared context current.
class GlWindow final : public GlContext {
public:
    enum class Binding { Any, Glx };

    /// Throws std::runtime_error, with one line for the user, when there is no display or no OpenGL.
    static std::unique_ptr<GlWindow> Open(const char* title, Vector2Int size, Binding binding = Binding::Any);

    /// In pixels.
    Vector2Int DrawableSize() const;
    /// In the cursor's units, which may be larger than pixels.
    Vector2Int Size() const;
    bool IsMinimized() const;
    /// Whether it can take an eye's picture directly: it has depth, and encodes linear light as sRGB.
    bool IsFitForScenes() const;
    /// Of the display that it is on; 60 when that does not say.
    float RefreshRate() const;
    /// Whether `Swap` is likely to wait for the display.
    bool IsSynchronized() const { return _isSynchronized; }
    /// For a window that must not hold up the frames of another display.
    void Unsynchronize();
    void Swap();

    std::unique_ptr<GlContext> CreateShared() override;
    void* ProcAddress(const char* name) const override;
    NativeDisplay Display() const override;

    /// Prefer `Open`.
    GlWindow(const char* title, Vector2Int size, uint32_t flags);

private:
    /// One count on SDL's video subsystem.
    struct VideoSystem {
        VideoSystem();
        ~VideoSystem();
    };

    void Bind(bool current) override;

    VideoSystem _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    bool _isSynchronized = false;
};

}  // namespace platform
