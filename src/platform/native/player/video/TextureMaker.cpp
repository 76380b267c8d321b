/*
 * Creates textures with fixed sampling settings, either at once in the current context or, through
 * MakeAside, on a worker whose context shares its textures with the GL thread's.
 */
#include "platform/native/player/video/TextureMaker.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

GlObject MakeBlack(ImageSize size, int format) {
    constexpr GLfloat Black[] = {0, 0, 0, 1};
    GlObject texture = TextureMaker::Make(size, format);
    // Framebuffers are not shared between contexts, so this one is made and deleted within the
    // same context.
    const GlObject framebuffer(GlObject::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Name(), 0);
    glClearBufferfv(GL_COLOR, 0, Black);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Waits until the clear is done, so that the other context finds the texture black.
    glFinish();
    return texture;
}

}  // namespace

GlObject TextureMaker::Make(ImageSize size, int format, int levels) {
    GlObject texture(GlObject::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    // OpenGL's default filter expects mipmaps, and a texture with a single level would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);  // The fourth byte of a frame is padding.
    // During the older call a driver may keep every other context from drawing.
    if (epoxy_has_gl_extension("GL_ARB_texture_storage")) {
        glTexStorage2D(GL_TEXTURE_2D, levels, format, size.width, size.height);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, format, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::future<GlObject> TextureMaker::MakeAside(ImageSize size, int format) {
    // Created on the caller's thread, which has the current context to share with, and kept for
    // later calls.
    if (!_context) _context = GlContext::Current()->CreateShared();
    return _worker.Run([this, size, format] {
        _context->MakeCurrent();
        GlObject texture = MakeBlack(size, format);
        _context->Release();
        return texture;
    });
}

}  // namespace platform
