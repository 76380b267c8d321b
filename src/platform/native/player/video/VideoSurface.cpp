/*
 * Keeps the video picture in one output texture and brings pixels to it either straight or by way
 * of a scratch texture and a shader that adjusts the colours. Upload and Render choose the route
 * anew at each call, and shrink the scratch to one pixel when they go straight. Each change of the
 * picture marks the small sample as stale, and UpdateSample rebuilds it only then.
 */
#include "platform/native/player/video/VideoSurface.h"

#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <epoxy/gl.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

// One triangle covers the viewport without a vertex buffer: ids 0, 1 and 2 give uv (0,0), (2,0)
// and (0,2), and so positions (-1,-1), (3,-1) and (-1,3). What sticks out is clipped, which leaves
// uv from 0 to 1 inside.
constexpr const char* CoverViewport = R"(#version 330 core
out vec2 uv;
void main() {
    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* AdjustColour = R"(#version 330 core
uniform sampler2D source;
uniform vec3 factors;  // Luminance, contrast, saturation.
uniform bool decodes;
in vec2 uv;
out vec4 colour;
void main() {
    vec3 c = mix(vec3(0.5), texture(source, uv).rgb, factors.y) * factors.x;
    c = clamp(mix(vec3(dot(c, vec3(0.2126, 0.7152, 0.0722))), c, factors.z), 0.0, 1.0);
    if (decodes) c = mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
    colour = vec4(c, 1.0);
})";

// A shader that fails to compile makes the link fail too, so the link status is the only one asked
// for.
GlObject LinkColourPass() {
    GlObject program(GlObject::Kind::Program);
    const auto attach = [&](GlObject::Kind kind, const char* source) {
        const GlObject shader(kind);
        glShaderSource(shader.Name(), 1, &source, nullptr);
        glCompileShader(shader.Name());
        glAttachShader(program.Name(), shader.Name());
    };
    attach(GlObject::Kind::VertexShader, CoverViewport);
    attach(GlObject::Kind::FragmentShader, AdjustColour);
    glLinkProgram(program.Name());
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program.Name(), GL_LINK_STATUS, &isLinked);
    if (isLinked == GL_FALSE) throw std::runtime_error("The player's colour pass does not compile");
    return program;
}

void WriteRows(const GlObject& texture, int width, int bottom, const VideoSurface::Rows& rows) {
    const GLenum layout = rows.layout == VideoSurface::Layout::Rgb ? GL_RGB : GL_RGBA;
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    // Rows may start at any byte: three RGB pixels are 9 bytes, and the default alignment of 4
    // would look for the next row at 12. Both settings belong to the whole context, so the
    // defaults are restored below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rows.stridePixels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, bottom, width, rows.count, layout, GL_UNSIGNED_BYTE, rows.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

bool ColourAdjustment::IsNeutral() const {
    constexpr float Unseen = 1e-3F;
    return std::abs(luminance - 1) < Unseen && std::abs(contrast) < Unseen && std::abs(saturation) < Unseen;
}

int VideoSurface::Format::GlFormat() const {
    if (isDeep) return GL_RGBA16F;
    return isLinear ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

void VideoSurface::Target::Allocate(ImageSize newSize, int newFormat, int levels) {
    // The number of levels is not compared, so a target has to ask for the same one each time, as
    // _sample does.
    if (size != newSize || format != newFormat)
        Adopt(TextureMaker::Make(newSize, newFormat, levels), newSize, newFormat);
}

void VideoSurface::Target::Adopt(GlObject newTexture, ImageSize newSize, int newFormat) {
    texture = std::move(newTexture);
    size = newSize;
    format = newFormat;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Name(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

VideoSurface::VideoSurface() : _program(LinkColourPass()) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxSide);
    SetFormat(_format);
    Clear();
}

VideoSurface::~VideoSurface() {
    DropComingTexture();
}

void VideoSurface::DropComingTexture() {
    if (!_comingTexture.valid()) return;
    _comingTexture.wait();  // It takes a few milliseconds at most, and seldom comes to this.
    _comingTexture = {};
}

void VideoSurface::SetFormat(const Format& format) {
    _format = format;
    _isSampleStale = true;
    DropComingTexture();
    // After TrySetFormat has adopted a finished texture, size and format already match and this
    // allocates nothing.
    _output.Allocate(format.size, format.GlFormat());
    // 64 has a bit width of 7, the length of the chain 64, 32, 16, 8, 4, 2, 1.
    _sample.Allocate({SampleSide, SampleSide}, format.GlFormat(), std::bit_width(unsigned{SampleSide}));
}

bool VideoSurface::TrySetFormat(const Format& format) {
    if (format == _format) return true;
    try {
        // Asking again for the same format keeps waiting for the texture under way; asking for
        // another one drops it and starts afresh.
        if (!_comingTexture.valid() || _coming != format) {
            DropComingTexture();
            _coming = format;
            _comingTexture = _maker.MakeAside(format.size, format.GlFormat());
        }
        if (!IsReady(_comingTexture)) return false;
        _output.Adopt(_comingTexture.get(), format.size, format.GlFormat());
    } catch (const std::runtime_error& error) {
        console::Warning(error.what());  // Without a second context there is nothing for it but to wait.
    }
    SetFormat(format);
    return true;
}

void VideoSurface::Clear() {
    constexpr GLfloat Black[] = {0, 0, 0, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer.Name());
    glClearBufferfv(GL_COLOR, 0, Black);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleaseScratch();
    _isSampleStale = true;
}

void VideoSurface::Upload(const Rows& rows, const ColourAdjustment& colour) {
    _isSampleStale = true;
    if (colour.IsNeutral()) {
        ReleaseScratch();
        return WriteRows(_output.texture, _output.size.width, rows.bottom, rows);
    }
    // The scratch is only as tall as the band: 270 rows from row 270 of a 1920 x 1080 surface take
    // 1920 x 270, which DrawScratch puts on rows 270 to 539.
    _scratch.Allocate({_output.size.width, rows.count}, GL_RGBA8);
    WriteRows(_scratch.texture, _scratch.size.width, 0, rows);
    DrawScratch(rows.bottom, colour);
}

void VideoSurface::Render(const std::function<void(std::uint32_t, int)>& draw, const ColourAdjustment& colour) {
    _isSampleStale = true;
    // A deep picture takes the pass even with neutral colours, since draw delivers it as 10-bit
    // integers and the output holds half floats, decoded if the format is linear.
    if (colour.IsNeutral() && !_format.isDeep) {
        ReleaseScratch();
        return draw(_output.framebuffer.Name(), GL_RGBA8);
    }
    _scratch.Allocate(_output.size, _format.isDeep ? GL_RGB10_A2 : GL_RGBA8);
    draw(_scratch.framebuffer.Name(), _scratch.format);
    DrawScratch(0, colour);
}

void VideoSurface::UpdateSample() {
    if (!std::exchange(_isSampleStale, false)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _output.framebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sample.framebuffer.Name());
    glBlitFramebuffer(0, 0, _output.size.width, _output.size.height, 0, 0, SampleSide, SampleSide, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, _sample.texture.Name());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void VideoSurface::DrawScratch(int bottom, const ColourAdjustment& colour) {
    const GLuint program = _program.Name();
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer.Name());
    // The viewport confines the covering triangle to the band, so the other rows of the output
    // stay as they were.
    glViewport(0, bottom, _scratch.size.width, _scratch.size.height);
    glUseProgram(program);
    glUniform3f(glGetUniformLocation(program, "factors"), colour.luminance, 1 + colour.contrast, 1 + colour.saturation);
    // An 8-bit texture is decoded when it is sampled; there is no such format for more bits.
    glUniform1i(glGetUniformLocation(program, "decodes"), _format.isDeep && _format.isLinear ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, _scratch.texture.Name());
    glBindVertexArray(_noVertices.Name());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void VideoSurface::ReleaseScratch() {
    // One pixel rather than none keeps the target drawable, and when it is that small already
    // Allocate does nothing.
    _scratch.Allocate({1, 1}, GL_RGBA8);
}

}  // namespace platform
