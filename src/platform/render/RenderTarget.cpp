/*
 * Wraps a texture in a framebuffer, draws into it and reads it back. With more than one sample,
 * drawing goes to a second framebuffer made of renderbuffers, and Resolve averages that into the
 * texture; without, drawing reaches the texture directly. Read and CopyToWindow look at the
 * texture's framebuffer, so Resolve must come first for them to see multisampled drawing. The Blit
 * functions draw one quad over the target and resolve it themselves, and ReadBack builds on them
 * with a temporary target.
 */
#include "platform/render/RenderTarget.h"

#include <stdexcept>

#include "platform/render/DrawContext.h"
#include "platform/render/GlFormat.h"
#include "platform/render/MeshBuilder.h"

namespace platform {
namespace {

/// Adds a buffer that cannot be sampled to the bound framebuffer.
GlObject AttachRenderbuffer(GLenum attachment, GLenum format, Vector2Int size, int samples) {
    GlObject buffer(GlObject::Kind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Name());
    // A sample count of 0 asks for an ordinary, single-sampled buffer.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Name());
    return buffer;
}

void CopyFramebuffer(GLuint from, GLuint to, Vector2Int size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Source and destination rectangles are the same because OpenGL does not scale while it
    // resolves samples.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

Color Snapshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) throw std::out_of_range("The pixel lies outside the picture");
    // Rows follow each other without padding: in a picture 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36. The cast comes first so that the product is not computed in int.
    const uint8_t* pixel = &rgba[(size_t(y) * size.x + x) * 4];
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

std::vector<uint8_t> Snapshot::Rgb() const {
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (auto pixel = rgba.begin(); pixel != rgba.end(); pixel += 4) rgb.insert(rgb.end(), pixel, pixel + 3);
    return rgb;
}

RenderTarget::RenderTarget(Vector2Int size, const Options& options)
    : RenderTarget(Texture::Create(size, {}, options.texture), options.depth, options.samples) {}

RenderTarget::RenderTarget(std::shared_ptr<Texture> texture, bool depth, int samples)
    : _texture(std::move(texture)), _framebuffer(GlObject::Kind::Framebuffer) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The clamped count is used for both colour and depth below, as a framebuffer is complete only
    // when its attachments have equal sample counts.
    samples = std::min(samples, maxSamples);

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->Handle(), 0);
    if (samples > 1) {
        _sampledFramebuffer = GlObject(GlObject::Kind::Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _sampledFramebuffer.Name());
        _sampledColor =
            AttachRenderbuffer(GL_COLOR_ATTACHMENT0, GlFormat::Of(_texture->Format()).internal, Size(), samples);
    }
    // Attaches to the framebuffer bound last, which is the multisampled one if there is one, and
    // so the one that gets drawn into.
    if (depth) _depth = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, Size(), samples);

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinds before the throw, so that a failure does not leave later drawing aimed at this
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("The GPU cannot draw into a texture of this kind");
}

Viewport RenderTarget::GetViewport() const {
    return {.framebuffer = (_sampledFramebuffer ? _sampledFramebuffer : _framebuffer).Name(), .size = Size()};
}

void RenderTarget::Resolve() {
    if (_sampledFramebuffer) {
        glEnable(GL_FRAMEBUFFER_SRGB);  // Samples are averaged as light.
        CopyFramebuffer(_sampledFramebuffer.Name(), _framebuffer.Name(), Size());
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    // Needed without multisampling too, since the top level has then been drawn into directly.
    _texture->InvalidateMipmaps();
}

Snapshot RenderTarget::Read() const {
    Snapshot snapshot{Size(), std::vector<uint8_t>(size_t(Size().x) * Size().y * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer.Name());
    // Four bytes per pixel make each row a multiple of 4, so OpenGL's default pack alignment adds
    // no padding and the buffer fits exactly.
    glReadPixels(0, 0, Size().x, Size().y, GL_RGBA, GL_UNSIGNED_BYTE, snapshot.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return snapshot;
}

void RenderTarget::CopyToWindow() const {
    CopyFramebuffer(_framebuffer.Name(), 0, Size());
}

void Blit(const std::shared_ptr<Texture>& source, RenderTarget& target, const Rect& region) {
    // Depth testing is off so that nothing in the target's depth buffer can hide the quad.
    Material copy("Unlit", {.depthTest = false});
    copy.SetTexture("_MainTex", source);
    copy.SetTextureScale("_MainTex", region.Size());
    copy.SetTextureOffset("_MainTex", region.Min());
    Blit(copy, target);
}

void Blit(const Material& material, RenderTarget& target) {
    // A 2 x 2 quad around the origin spans -1 to 1 on both axes, which is all of clip space. It is
    // made on the first blit and reused afterwards.
    static const Mesh wholeView(shapes::Quad({2, 2}));
    DrawContext(target.GetViewport(), View{}, std::nullopt).Draw(wholeView.OnGpu(), material, Matrix4());
    target.Resolve();
}

Snapshot ReadBack(const std::shared_ptr<Texture>& source, Vector2Int size) {
    // Sampling an sRGB texture decodes it to light, so the target must be sRGB as well for the
    // stored bytes to come out again.
    const bool isSrgb = GlFormat::Of(source->Format()).internal == GL_SRGB8_ALPHA8;
    RenderTarget target(size, {.texture = {.format = isSrgb ? TextureFormat::Srgba8 : TextureFormat::Rgba8}});
    Blit(source, target);
    return target.Read();
}

}  // namespace platform
