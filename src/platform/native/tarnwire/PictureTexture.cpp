/*
 * Turns decoded pictures, three planes with chroma at half size, into one RGBA texture stored
 * bottom row first, with an optional overlay blended on top. `Upload` picks one of two routes at
 * its first call and keeps to it: a shader pass into a framebuffer, or a conversion in strips on
 * the processor when OpenGL itself runs in software. Both routes write to the texture that
 * `PrepareTarget` makes again when the size changes. The caller's OpenGL state is saved before the
 * work and put back afterwards, also when an exception leaves `Upload`. All of it needs the OpenGL
 * context.
 */
#include "platform/native/tarnwire/PictureTexture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include <epoxy/gl.h>
#include <libyuv/convert_argb.h>

#include "platform/native/tarnwire/VideoDecoder.h"

namespace platform::tarnwire {
namespace {

/// A rectangle of clip space, its corners numbered as a triangle strip; planes and overlays are top row first, so
/// their first row goes to the top.
constexpr const char* Corners = R"(#version 330 core
uniform vec4 place;  // Left, bottom, width and height in clip space.
out vec2 uv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(place.xy + corner * place.zw, 0.0, 1.0);
})";

/// Y'CbCr to R'G'B', or the overlay as it stands.
constexpr const char* Colours = R"(#version 330 core
uniform sampler2D luma;
uniform sampler2D blue;
uniform sampler2D red;
uniform sampler2D overlay;
uniform bool isOverlay;
uniform vec3 offset;  // Of Y', Cb and Cr, in what a byte reads as.
uniform vec3 scale;   // From the coded range to the full one.
uniform mat3 matrix;
in vec2 uv;
out vec4 colour;
void main() {
    if (isOverlay) {
        colour = texture(overlay, uv);
        return;
    }
    // The pass covers the picture pixel for pixel: each takes its own samples, and the chroma of its 2 x 2 block.
    ivec2 at = ivec2(int(gl_FragCoord.x), textureSize(luma, 0).y - 1 - int(gl_FragCoord.y));
    vec3 ycc = vec3(texelFetch(luma, at, 0).r, texelFetch(blue, at / 2, 0).r, texelFetch(red, at / 2, 0).r);
    colour = vec4(clamp(matrix * ((ycc - offset) * scale), 0.0, 1.0), 1.0);
})";

/// Columns of the matrix that takes (Y', Cb, Cr) to (R', G', B'): R' = Y' + a Cr, G' = Y' - b Cb - c Cr, B' = Y' + d
/// Cb.
constexpr float Bt601[9] = {1, 1, 1, 0, -0.344136F, 1.772F, 1.402F, -0.714136F, 0};
// Same column order as above: with Cb neutral and Cr 0.1 above neutral, R' rises by 0.157, G'
// falls by 0.047 and B' stays.
constexpr float Bt709[9] = {1, 1, 1, 0, -0.187324F, 1.8556F, 1.5748F, -0.468124F, 0};

/// Rows in a strip of the processor's conversion: even, so that each strip starts on a row of the half-height chroma
/// planes, and few enough that a strip of a 4K picture (half a megabyte) stays within the cache.
constexpr int StripRows = 32;

bool RendersInSoftware() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null name becomes an empty one, which matches none of the list, so the shader pass is
    // chosen.
    const std::string_view renderer = name ? name : "";
    return std::ranges::any_of(
        std::initializer_list<std::string_view>{"llvmpipe", "softpipe", "Software Rasterizer"},
        [renderer](std::string_view software) { return renderer.find(software) != std::string_view::npos; });
}

/// Blends the overlay over rows `top` to `top + count - 1` of a picture `width` wide, held in `rows` bottom row first.
void Paint(const Overlay& o, std::uint8_t* rows, int width, int top, int count) {
    for (int row = 0; row < o.height; ++row) {
        const int y = o.top + row;
        // The caller goes strip by strip, so an overlay that crosses a strip's edge is painted in
        // parts, and rows outside the picture are never painted.
        if (y < top || y >= top + count) continue;
        std::uint8_t* line = rows + static_cast<std::ptrdiff_t>(top + count - 1 - y) * width * 4;
        for (int column = 0; column < o.width; ++column) {
            const int x = o.left + column;
            if (x < 0 || x >= width) continue;
            const std::uint8_t* from = o.rgba + (static_cast<std::ptrdiff_t>(row) * o.width + column) * 4;
            std::uint8_t* to = line + static_cast<std::ptrdiff_t>(x) * 4;
            // The overlay's colours are not premultiplied: 200 at alpha 128 over 100 gives (200 *
            // 128 + 100 * 127) / 255 = 150. The fourth byte of the picture is left alone, which
            // keeps it opaque.
            const int alpha = from[3];
            for (int i = 0; i < 3; ++i)
                to[i] = static_cast<std::uint8_t>((from[i] * alpha + to[i] * (255 - alpha)) / 255);
        }
    }
}

// Source that does not compile surfaces in `Prepare`, where the link then fails and throws.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Leaves the new texture bound to the active unit, without storage; `PrepareTarget` relies on that
// binding. The filters given here use no mipmaps, so one level is enough to make it complete.
GLuint NewTexture(GLenum filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

/// Rows of bytes into a texture of one channel, or of four, resized when they differ from what it holds.
void Put(GLuint texture, int& heldWidth, int& heldHeight, int width, int height, int strideBytes, GLenum format,
         const std::uint8_t* rows) {
    glBindTexture(GL_TEXTURE_2D, texture);
    const int bytesPerPixel = format == GL_RED ? 1 : 4;
    // OpenGL counts the row length in pixels: a one-channel plane 1920 wide with a stride of 1984
    // bytes gives 1984, an overlay 64 wide with 256 bytes a row gives 64. The padding is thus
    // skipped without copying rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, strideBytes / bytesPerPixel);
    if (width != heldWidth || height != heldHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                     rows);
        heldWidth = width;
        heldHeight = height;
    } else {
        // The same size reuses the storage, which is the usual case from picture to picture.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, rows);
    }
}

/// What the pass turns off, and puts back as it found it.
constexpr GLenum Capabilities[] = {GL_BLEND,        GL_DEPTH_TEST, GL_STENCIL_TEST,
                                   GL_SCISSOR_TEST, GL_CULL_FACE,  GL_FRAMEBUFFER_SRGB};

/// What the pass changes of the context's state, read before it and put back after it.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_readFramebuffer);
        glGetIntegerv(GL_VIEWPORT, _viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &_program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &_vertexArray);
        // Read before the loop below, which switches units itself. The four units are those of the
        // three planes and the overlay.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
        for (int unit = 0; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &_textures[unit]);
        }
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &_unpackAlignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &_unpackRowLength);
        glGetIntegerv(GL_BLEND_SRC_RGB, &_blend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &_blend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &_blend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &_blend[3]);
        for (std::size_t i = 0; i < std::size(Capabilities); ++i) _enabled[i] = glIsEnabled(Capabilities[i]);
        glGetBooleanv(GL_COLOR_WRITEMASK, _colourMask);
    }

    // Runs on a normal return and on a throw from `Prepare` or `PrepareTarget` alike, so the
    // caller's drawing does not notice either.
    ~SavedState() {
        for (std::size_t i = 0; i < std::size(Capabilities); ++i) {
            _enabled[i] ? glEnable(Capabilities[i]) : glDisable(Capabilities[i]);
        }
        glColorMask(_colourMask[0], _colourMask[1], _colourMask[2], _colourMask[3]);
        glBlendFuncSeparate(static_cast<GLenum>(_blend[0]), static_cast<GLenum>(_blend[1]),
                            static_cast<GLenum>(_blend[2]), static_cast<GLenum>(_blend[3]));
        glPixelStorei(GL_UNPACK_ALIGNMENT, _unpackAlignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, _unpackRowLength);
        for (int unit = 0; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_textures[unit]));
        }
        // After the loop above, which leaves unit 3 active.
        glActiveTexture(static_cast<GLenum>(_activeTexture));
        glBindVertexArray(static_cast<GLuint>(_vertexArray));
        glUseProgram(static_cast<GLuint>(_program));
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        // Put back one by one: the pass binds GL_FRAMEBUFFER, which replaces both bindings, and
        // the caller may have had two different ones.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(_readFramebuffer));
    }

    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    GLint _drawFramebuffer = 0, _readFramebuffer = 0, _viewport[4]{}, _program = 0, _vertexArray = 0;
    GLint _activeTexture = GL_TEXTURE0, _textures[4]{}, _unpackAlignment = 4, _unpackRowLength = 0, _blend[4]{};
    // `_enabled` runs parallel to `Capabilities`, index by index.
    GLboolean _enabled[std::size(Capabilities)]{}, _colourMask[4]{};
};

}  // namespace

PictureTexture::~PictureTexture() {
    // Names still zero were never made; the processor's route, for one, has no program, planes or
    // framebuffer.
    if (_texture) glDeleteTextures(1, &_texture);
    if (_overlay) glDeleteTextures(1, &_overlay);
    for (GLuint plane : _planes) {
        if (plane) glDeleteTextures(1, &plane);
    }
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_noVertices) glDeleteVertexArrays(1, &_noVertices);
    if (_program) glDeleteProgram(_program);
}

void PictureTexture::Prepare() {
    // A program marks the work as done. It is stored only after a successful link, so a failed
    // attempt leaves nothing that looks ready.
    if (_program) return;
    const GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, Corners), fragment = Compile(GL_FRAGMENT_SHADER, Colours);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program, so there is nothing more
    // to keep or delete.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::string log(1024, '\0');
        GLsizei length = 0;
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), &length, log.data());
        glDeleteProgram(program);
        log.resize(static_cast<std::size_t>(length));
        // `LowStream::Render` catches this type and reports it as the stream's error.
        throw std::runtime_error("the pass that turns pictures into RGBA does not link: " + log);
    }
    _program = program;
    // `glUniform1i` acts on the program in use. The sampler units are set once and must match the
    // units that `Draw` fills: 0 to 2 for the planes, 3 for the overlay.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "luma"), 0);
    glUniform1i(glGetUniformLocation(program, "blue"), 1);
    glUniform1i(glGetUniformLocation(program, "red"), 2);
    glUniform1i(glGetUniformLocation(program, "overlay"), 3);
    // It holds no attributes, as the corners come from `gl_VertexID`, but a core profile draws
    // only with a vertex array bound.
    glGenVertexArrays(1, &_noVertices);
    glGenFramebuffers(1, &_framebuffer);
    for (GLuint& plane : _planes) plane = NewTexture(GL_NEAREST);  // Read sample by sample.
    _overlay = NewTexture(GL_NEAREST);
}

bool PictureTexture::PrepareTarget(int width, int height) {
    // False tells the caller that the texture it already knows is still the one; true means a new
    // texture to hand on.
    if (_texture != 0 && width == _width && height == _height) return false;
    if (_texture != 0) glDeleteTextures(1, &_texture);
    _texture = NewTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _width = width;
    _height = height;
    if (_framebuffer == 0) return true;  // Converted on the processor, it is only written to.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the picture's texture cannot be drawn into");
    }
    return true;
}

bool PictureTexture::Upload(const Picture& picture, const Overlay* overlay) {
    // Declared first, so that it reads the state before anything below changes it and restores it
    // last.
    const SavedState saved;
    // Settled here rather than at construction, because the renderer's name can be read only with
    // the context current.
    if (_conversion == Conversion::ForTheRenderer) {
        _conversion = RendersInSoftware() ? Conversion::OnTheProcessor : Conversion::OnTheGpu;
    }
    const bool usesGpu = _conversion == Conversion::OnTheGpu;
    // Must come before `PrepareTarget`, which attaches the texture only if the framebuffer exists
    // by then.
    if (usesGpu) Prepare();
    const bool created = PrepareTarget(picture.width, picture.height);
    // An overlay without pixels or with an empty side counts as none, so both routes need to test
    // only for null.
    const bool overlaid = overlay && overlay->rgba && overlay->width > 0 && overlay->height > 0;
    usesGpu ? Draw(picture, overlaid ? overlay : nullptr) : Convert(picture, overlaid ? overlay : nullptr);
    return created;
}

void PictureTexture::Convert(const Picture& picture, const Overlay* overlay) {
    glBindTexture(GL_TEXTURE_2D, _texture);
    // The strip is tightly packed, so a row length left by the caller would shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The converter writes R, G, B, A in memory when it is given the chroma planes swapped and the matching matrix.
    const libyuv::YuvConstants* matrix =
        picture.bt709 ? (picture.fullRange ? &libyuv::kYvuF709Constants : &libyuv::kYvuH709Constants)
                      : (picture.fullRange ? &libyuv::kYvuJPEGConstants : &libyuv::kYvuI601Constants);
    const int rowBytes = picture.width * 4;
    // A member, so that its memory is kept from one picture to the next; it is sized for a full
    // strip even if the picture is lower.
    _strip.resize(static_cast<std::size_t>(rowBytes) * StripRows);
    for (int top = 0; top < picture.height; top += StripRows) {
        // The last strip may be shorter: 1080 rows make 33 strips of 32 and one of 24.
        const int count = std::min(StripRows, picture.height - top);
        const auto at = [&picture, top](int plane) {
            // Chroma has half the rows, so the strip that starts at row 32 starts at chroma row
            // 16.
            const int row = plane == 0 ? top : top / 2;
            return picture.planes[plane] + static_cast<std::ptrdiff_t>(row) * picture.strides[plane];
        };
        // A negative height writes the rows from the last up, as the texture wants them: bottom row first.
        libyuv::I420ToARGBMatrix(at(0), picture.strides[0], at(2), picture.strides[2], at(1), picture.strides[1],
                                 _strip.data(), rowBytes, matrix, picture.width, -count);
        // Before the upload, while the strip is still in memory, and on RGBA, so the colours blend
        // as they do in the shader's route.
        if (overlay) Paint(*overlay, _strip.data(), picture.width, top, count);
        // Strips go from the top of the picture down, hence from the texture's last rows to its
        // first: of 1080 rows, the first strip lands at 1048 and the last, 24 high, at 0.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, picture.height - top - count, picture.width, count, GL_RGBA,
                        GL_UNSIGNED_BYTE, _strip.data());
    }
}

void PictureTexture::Draw(const Picture& picture, const Overlay* overlay) {
    // Plane rows can have any length, and a wider alignment would round their stride up.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rounded up, so an odd last column or row still has its chroma: 1919 wide gives 960 samples.
    const int chromaWidth = (picture.width + 1) / 2, chromaHeight = (picture.height + 1) / 2;
    for (int plane = 0; plane < 3; ++plane) {
        glActiveTexture(GL_TEXTURE0 + plane);
        Put(_planes[plane], _planeWidths[plane], _planeHeights[plane], plane == 0 ? picture.width : chromaWidth,
            plane == 0 ? picture.height : chromaHeight, picture.strides[plane], GL_RED, picture.planes[plane]);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport must equal the picture's size, since the shader derives its sample position
    // from the pixel's.
    glViewport(0, 0, _width, _height);
    // Whatever the caller left on, such as a scissor or a depth test, could otherwise cut holes in
    // the picture.
    for (const GLenum capability : Capabilities) glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(_program);
    glBindVertexArray(_noVertices);
    const float limited = picture.fullRange ? 0.0F : 1.0F;
    // In the limited range, luma 235 becomes (235 - 16) / 219 = 1 and chroma 240 becomes (240 -
    // 128) / 224 = 0.5. In the full range only the chroma's middle, 128, is taken off.
    glUniform3f(glGetUniformLocation(_program, "offset"), limited * 16 / 255.0F, 128 / 255.0F, 128 / 255.0F);
    glUniform3f(glGetUniformLocation(_program, "scale"), picture.fullRange ? 1.0F : 255 / 219.0F,
                picture.fullRange ? 1.0F : 255 / 224.0F, picture.fullRange ? 1.0F : 255 / 224.0F);
    glUniformMatrix3fv(glGetUniformLocation(_program, "matrix"), 1, GL_FALSE, picture.bt709 ? Bt709 : Bt601);
    glUniform1i(glGetUniformLocation(_program, "isOverlay"), 0);
    // The whole of clip space, from -1 to 1 both ways.
    glUniform4f(glGetUniformLocation(_program, "place"), -1, -1, 2, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    if (overlay) {
        glActiveTexture(GL_TEXTURE3);
        Put(_overlay, _overlayWidth, _overlayHeight, overlay->width, overlay->height, overlay->width * 4, GL_RGBA,
            overlay->rgba);
        // Over the picture by the overlay's alpha; the picture stays opaque.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUniform1i(glGetUniformLocation(_program, "isOverlay"), 1);
        // Clip space is 2 wide and 2 high, with its y upwards. On 1920 x 1080, an overlay of 96 x
        // 54 at left 480, top 270 is 0.1 x 0.1 with its lower left corner at (-0.5, 0.4); the
        // height is subtracted because `place` names the bottom edge.
        const float width = 2.0F * overlay->width / _width, height = 2.0F * overlay->height / _height;
        glUniform4f(glGetUniformLocation(_program, "place"), -1 + 2.0F * overlay->left / _width,
                    1 - 2.0F * overlay->top / _height - height, width, height);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

}  // namespace platform::tarnwire
