#include "platform/native/tarnwire/PictureTexture.h"

#include <epoxy/gl.h>

namespace platform::tarnwire {

bool UploadPicture(unsigned& texture, int& width, int& height, int pictureWidth, int pictureHeight,
                   const std::uint8_t* rgba) {
    const bool resized = texture == 0 || pictureWidth != width || pictureHeight != height;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (resized) {
        if (texture != 0) glDeleteTextures(1, &texture);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictureWidth, pictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        width = pictureWidth;
        height = pictureHeight;
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return resized;
}

}  // namespace platform::tarnwire
