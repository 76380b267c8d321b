#pragma once

#include <memory>
#include <string_view>

namespace platform {

/// An OpenGL 3.3 core context. The headset makes the main thread's, and all of this folder draws through that one.
///
/// Between our calls the context is in OpenGL's default state, but for the viewport, and sRGB encoding is off. So a
/// library may draw in it at any time outside `Renderer::Draw`, provided that it leaves that state behind.
class GlContext {
public:
    /// The display server's connection, which hardware decoders ask for. Both are null off screen.
    struct NativeDisplay {
        void* x11 = nullptr;
        void* wayland = nullptr;
    };

    virtual ~GlContext();

    /// The calling thread's context, or null.
    static GlContext* Current();

    /// The process's one context without a window, made current: all that a test needs before it draws. It needs
    /// neither a display nor a GPU. Throws std::runtime_error when there is no OpenGL.
    static GlContext& Offscreen();

    void MakeCurrent();
    /// A thread releases its context before it ends.
    void Release();

    /// A context for another thread that sees the same textures and buffers. Called where this one is current, which
    /// it stays. Throws std::runtime_error.
    virtual std::unique_ptr<GlContext> CreateShared() = 0;

    virtual void* ProcAddress(const char* name) const = 0;
    virtual NativeDisplay Display() const { return {}; }

    /// What draws, as its driver names it. The context must be current.
    std::string_view RendererName() const;

    /// Whether the CPU does the drawing, so that every pixel is dear. The context must be current.
    bool IsSoftware() const;

protected:
    virtual void Bind(bool current) = 0;
};

}  // namespace platform
