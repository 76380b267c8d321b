/*
 * Moves pixels between textures, or from a texture to the window, by direct image copy or by
 * framebuffer blit. CopyPixels tries the direct copy first and falls back to a stretching blit.
 * Both blitting paths end in CopyToBoundFramebuffer, which writes to whatever draw framebuffer is
 * bound and leaves framebuffer 0 bound. CopyPixelsToWindow binds no target itself, so it needs
 * framebuffer 0 bound on entry.
 */
#include "platform/render/PixelCopy.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

// The caller must hold the result in a named variable until its blit is done, since deleting a
// bound framebuffer puts the binding back to 0.
GlObject BindFramebufferOf(const Texture& texture, GLenum role) {
    GlObject framebuffer(GlObject::Kind::Framebuffer);
    glBindFramebuffer(role, framebuffer.Name());
    glFramebufferTexture2D(role, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Handle(), 0);
    return framebuffer;
}

void CopyToBoundFramebuffer(const Texture& from, Vector2Int margin, Vector2Int size) {
    const GlObject source = BindFramebufferOf(from, GL_READ_FRAMEBUFFER);
    const Vector2Int end = from.Size() - margin;
    // The margin is cut from both sides of the source. Equal sizes copy texel for texel, so
    // filtering is kept for real scaling.
    glBlitFramebuffer(margin.x, margin.y, end.x, end.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      end - margin == size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

/// What the driver holds: an external texture is made with no more than a nominal size.
struct Stored {
    Vector2Int size;
    GLint format = 0;

    static Stored Of(const Texture& texture) {
        Stored stored;
        glBindTexture(GL_TEXTURE_2D, texture.Handle());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &stored.size.x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &stored.size.y);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &stored.format);
        glBindTexture(GL_TEXTURE_2D, 0);
        return stored;
    }
};

}  // namespace

bool CopyStoredPixels(const Texture& from, const Texture& to) {
    static const bool copiesImages = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    if (!copiesImages) return false;
    const Stored source = Stored::Of(from), target = Stored::Of(to);
    // Two textures without storage would both report a width of 0 and pass as equal, hence the
    // last test.
    if (source.size != target.size || source.format != target.format || source.size.x <= 0) return false;
    glCopyImageSubData(from.Handle(), GL_TEXTURE_2D, 0, 0, 0, 0, to.Handle(), GL_TEXTURE_2D, 0, 0, 0, 0, source.size.x,
                       source.size.y, 1);
    return true;
}

void CopyPixels(const Texture& from, const Texture& to) {
    if (CopyStoredPixels(from, to)) return;
    const GlObject target = BindFramebufferOf(to, GL_DRAW_FRAMEBUFFER);
    CopyToBoundFramebuffer(from, {0, 0}, to.Size());
}

void CopyPixelsToWindow(const Texture& from, Vector2Int windowSize) {
    // The smaller ratio decides how much fits. For a 1920 x 1080 texture and a 1000 x 1000 window
    // the ratios are 1.92 and 1.08, so 1080 x 1080 texels are shown and the margin is 420 on the
    // left and right and 0 above and below.
    const Vector2 fits = Vector2(from.Size()) / Vector2(windowSize);
    const Vector2 shown = Vector2(windowSize) * std::min(fits.x, fits.y);
    CopyToBoundFramebuffer(from, (Vector2(from.Size()) - shown) / 2.0f, windowSize);
}

}  // namespace platform
