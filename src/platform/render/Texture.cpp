/*
 * Creates, fills and binds 2D textures, and keeps a running estimate of the memory they take.
 * Create allocates storage, sets the sampling and then uploads pixels if there are some, while
 * External merely wraps a handle and is neither counted nor given filters. Changes to the pixels
 * mark the mipmaps stale and request a redraw; Bind rebuilds them when the texture is next used.
 * Uploading and binding work through the active texture unit's binding, and the uploads leave it
 * at 0.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Redraw.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlFormat.h"
#include "platform/render/TextureMemory.h"

namespace platform {
namespace {

// Works on the texture that is bound at the time.
void ApplySampling(const TextureOptions& options) {
    const bool linear = options.filter == TextureFilter::Linear;
    const GLint nearFilter = linear ? GL_LINEAR : GL_NEAREST;
    const GLint mipmapFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    const GLint wrap = options.wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearFilter);
    // A mipmap filter on a texture that has only its top level would make it incomplete, and
    // sampling it would not return its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.mipmaps ? mipmapFilter : nearFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // On a CPU anisotropic filtering takes many times as long as the rest of the frame.
    if (options.anisotropy > 1 && !GlContext::Current()->IsSoftware() &&
        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, options.anisotropy);
    }
}

// Atomic because the last reference to a texture may be dropped on any thread.
std::atomic<std::int64_t> _bytesInUse = 0;

/// A texture, counted for as long as it lives.
struct CountedTexture {
    std::shared_ptr<Texture> texture;
    std::int64_t bytes;

    CountedTexture(std::shared_ptr<Texture> counted, std::int64_t size) : texture(std::move(counted)), bytes(size) {
        _bytesInUse += bytes;
    }
    ~CountedTexture() { _bytesInUse -= bytes; }
    // A copy would subtract the same bytes a second time when destroyed.
    CountedTexture(const CountedTexture&) = delete;
    CountedTexture& operator=(const CountedTexture&) = delete;
};

std::int64_t BytesOnTheGpu(Vector2Int size, const TextureOptions& options) {
    // Three channels of a byte are kept as four.
    const auto pixel = static_cast<std::int64_t>(std::max<size_t>(GlFormat::Of(options.format).bytesPerPixel, 4));
    // A full mipmap chain adds about a third. A 256 x 256 Srgb8 texture counts 256 * 256 * 4 =
    // 262144 bytes, or 349525 with mipmaps. R8 stays at one byte, and the 64-bit start keeps large
    // sizes from overflowing.
    const std::int64_t level = std::int64_t{size.x} * size.y * (options.format == TextureFormat::R8 ? 1 : pixel);
    return options.mipmaps ? level * 4 / 3 : level;
}

}  // namespace

std::int64_t textures::BytesInUse() {
    return _bytesInUse;
}

std::shared_ptr<Texture> Texture::Create(Vector2Int size, std::span<const uint8_t> pixels,
                                         const TextureOptions& options) {
    auto texture = std::make_shared<Texture>(Key{}, size, options);
    texture->_owned = GlObject(GlObject::Kind::Texture);
    texture->_handle = texture->_owned.Name();
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > MaxSize()) {
        throw std::invalid_argument(fmt::format("A texture cannot have {} x {} pixels", size.x, size.y));
    }

    const GlFormat format = GlFormat::Of(options.format);
    glBindTexture(GL_TEXTURE_2D, texture->_handle);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // pixels are set or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internal), size.x, size.y, 0, format.channels, format.type, nullptr);
    ApplySampling(options);
    glBindTexture(GL_TEXTURE_2D, 0);

    texture->InvalidateMipmaps();
    if (!pixels.empty()) texture->SetPixels(pixels);
    auto counted = std::make_shared<CountedTexture>(std::move(texture), BytesOnTheGpu(size, options));
    // The returned pointer leads to the texture but shares ownership of the CountedTexture around
    // it. Dropping the last reference therefore subtracts the bytes and releases the texture
    // together.
    return std::shared_ptr<Texture>(counted, counted->texture.get());
}

std::shared_ptr<Texture> Texture::Solid(Color color) {
    // Clamping comes first because a channel outside 0 to 1 would not fit a byte. A channel of 0.5
    // gives 127.5 and is rounded to 128.
    const glm::u8vec4 bytes(glm::round(glm::clamp(Vector4(color.r, color.g, color.b, color.a), 0.0f, 1.0f) * 255.0f));
    return Create({1, 1}, std::array{bytes.r, bytes.g, bytes.b, bytes.a}, {.filter = TextureFilter::Nearest});
}

std::shared_ptr<Texture> Texture::External(uint32_t handle, Vector2Int size, TextureFormat format) {
    auto texture = std::make_shared<Texture>(Key{}, size, TextureOptions{.format = format});
    // `_owned` stays empty, so this object never deletes the handle, and SetExternal can tell by
    // it that repointing is allowed.
    texture->_handle = handle;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Solid(Color::White());
    return white;
}

int Texture::MaxSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void Texture::SetPixels(Vector2Int origin, Vector2Int size, std::span<const uint8_t> pixels) {
    const GlFormat format = GlFormat::Of(_options.format);
    const Vector2Int end = origin + size;
    if (std::min({origin.x, origin.y, size.x, size.y}) < 0 || end.x > _size.x || end.y > _size.y) {
        throw std::invalid_argument("The region lies outside the texture");
    }
    // OpenGL is given a bare pointer and would read past the end of a short span. Surplus bytes
    // are ignored.
    if (pixels.size() < size_t(size.x) * size_t(size.y) * format.bytesPerPixel) {
        throw std::invalid_argument(fmt::format("{} bytes do not fill {} x {} pixels", pixels.size(), size.x, size.y));
    }

    glBindTexture(GL_TEXTURE_2D, _handle);
    // Rows come without padding, while OpenGL expects each to start at a multiple of 4 bytes by
    // default. An R8 row of 3 pixels would otherwise be read as 4 bytes and skew the picture. The
    // default is restored below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, size.x, size.y, format.channels, format.type, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    InvalidateMipmaps();
}

void Texture::SetExternal(uint32_t handle, Vector2Int size) {
    if (_owned) throw std::logic_error("Only an external texture can be pointed elsewhere");
    // Setting the same handle and size again asks for no redraw, so a caller may do so every frame
    // without keeping the screen busy.
    if (handle != _handle || size != _size) redraw::Request();
    _handle = handle;
    _size = size;
}

void Texture::InvalidateMipmaps() {
    // Only the flag depends on the mipmaps; the redraw is requested either way, since the picture
    // has changed.
    _mipmapsAreStale = _options.mipmaps;
    redraw::Request();
}

void Texture::Bind() const {
    glBindTexture(GL_TEXTURE_2D, _handle);
    // Waiting until here means that several changes between two uses cost one rebuild. The flag is
    // cleared in the same step, and the texture must already be bound, as glGenerateMipmap works
    // on the binding.
    if (std::exchange(_mipmapsAreStale, false)) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace platform
