#pragma once

#include <epoxy/gl.h>

#include "platform/render/Texture.h"

namespace platform {

/// A texture format in OpenGL's terms. For this folder's source files only.
struct GlFormat {
    GLenum internal;
    GLenum channels;
    GLenum type;
    size_t bytesPerPixel;

    static constexpr GlFormat Of(TextureFormat format) {
        constexpr GlFormat Formats[] = {
            {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
            {GL_SRGB8_ALPHA8, GL_RGB, GL_UNSIGNED_BYTE, 3},  // Only the format with alpha is sure to get mipmaps.
            {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
            {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1},
            {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4},
            {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8},
        };
        return Formats[size_t(format)];
    }
};

}  // namespace platform
