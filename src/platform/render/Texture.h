#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Maths.h"
#include "platform/render/GlObject.h"

namespace platform {

/// Shaders read the two sRGB formats as amounts of light, and all others as they are stored.
enum class TextureFormat { Srgba8, Srgb8, Rgba8, R8, Rgb10A2, Rgba16F };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
    TextureFormat format = TextureFormat::Srgba8;
    /// Filters between the levels too.
    bool mipmaps = false;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    int anisotropy = 1;
};

/// A picture on the GPU, its bottom row first. Main thread only, though any thread may drop the last reference.
class Texture {
public:
    /// `pixels` are rows without padding, or empty for a texture that is filled later. Throws std::invalid_argument
    /// when they are too few or a side is not from 1 to `MaxSize`.
    static std::shared_ptr<Texture> Create(Vector2Int size, std::span<const uint8_t> pixels = {},
                                           const TextureOptions& options = {});
    static std::shared_ptr<Texture> Solid(Color color);

    /// Stands for an OpenGL texture that someone else owns, fills and sets the filters of.
    static std::shared_ptr<Texture> External(uint32_t handle, Vector2Int size,
                                             TextureFormat format = TextureFormat::Rgba8);

    /// What a sampler reads when its material has no texture for it.
    static const std::shared_ptr<Texture>& White();
    static int MaxSize();

    Vector2Int Size() const { return _size; }
    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    TextureFormat Format() const { return _options.format; }
    /// Its OpenGL name.
    uint32_t Handle() const { return _handle; }

    /// Replaces all pixels, or those of a region. The mipmaps follow before it is next drawn.
    void SetPixels(std::span<const uint8_t> pixels) { SetPixels({}, _size, pixels); }
    void SetPixels(Vector2Int origin, Vector2Int size, std::span<const uint8_t> pixels);

    /// Points an external texture, and so every material that holds it, at another OpenGL texture.
    void SetExternal(uint32_t handle) { SetExternal(handle, _size); }
    void SetExternal(uint32_t handle, Vector2Int size);

    /// Says that the top level was drawn into. Does nothing for a texture without mipmaps.
    void InvalidateMipmaps();

    /// Binds it to the active texture unit.
    void Bind() const;

private:
    struct Key {};

public:
    Texture(Key, Vector2Int size, const TextureOptions& options) : _size(size), _options(options) {}

private:
    GlObject _owned;
    uint32_t _handle = 0;
    Vector2Int _size;
    TextureOptions _options;
    mutable bool _mipmapsAreStale = false;
};

}  // namespace platform
