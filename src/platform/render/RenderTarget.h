#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

class Material;

/// What was read back from the GPU: red, green, blue and alpha as they are stored, the bottom row first.
struct Snapshot {
    Vector2Int size;
    std::vector<uint8_t> rgba;

    Color At(int x, int y) const;
    /// The same rows without their alpha.
    std::vector<uint8_t> Rgb() const;
};

/// A region of a framebuffer to draw into. Framebuffer 0 is the window's.
struct Viewport {
    uint32_t framebuffer = 0;
    Vector2Int origin;
    Vector2Int size;
};

/// A texture that can be drawn into. Main thread only.
class RenderTarget {
public:
    struct Options {
        TextureOptions texture;
        bool depth = false;
        /// Clamped to what the GPU offers.
        int samples = 1;
    };

    explicit RenderTarget(Vector2Int size) : RenderTarget(size, {}) {}
    RenderTarget(Vector2Int size, const Options& options);
    /// Draws into a texture that exists, such as an image of a swap chain.
    explicit RenderTarget(std::shared_ptr<Texture> texture, bool depth = false, int samples = 1);

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    Vector2Int Size() const { return _texture->Size(); }
    Viewport GetViewport() const;

    /// Ends a round of drawing: averages the samples into the texture and lets its mipmaps follow.
    void Resolve();

    Snapshot Read() const;
    /// Copies the stored values, unscaled, to the lower left corner of the window.
    void CopyToWindow() const;

private:
    std::shared_ptr<Texture> _texture;
    GlObject _framebuffer;
    GlObject _sampledFramebuffer;
    GlObject _sampledColor;
    GlObject _depth;
};

/// Stretches a texture, or a region of it in texture coordinates, over a target and resolves that.
void Blit(const std::shared_ptr<Texture>& source, RenderTarget& target, const Rect& region = {0, 0, 1, 1});

/// Covers a target with a material, whose texture coordinates run from 0 to 1 across it, and resolves it.
void Blit(const Material& material, RenderTarget& target);

/// The stored values of a texture, scaled to a size. Waits for the GPU.
Snapshot ReadBack(const std::shared_ptr<Texture>& source, Vector2Int size);

}  // namespace platform
