#pragma once

#include <cstdint>
#include <functional>
#include <future>

#include "platform/native/image/RgbImage.h"
#include "platform/native/player/video/TextureMaker.h"

namespace platform {

/// Luminance, contrast and saturation as NativePlayer's setters take them.
struct ColourAdjustment {
    float luminance = 1;
    float contrast = 0;
    float saturation = 0;

    bool IsNeutral() const;
};

/// The video texture, and the colour pass through which pixels reach it. The pass, and the memory that it needs, are
/// skipped while it would change nothing. GL thread.
class VideoSurface {
public:
    struct Format {
        ImageSize size{2, 2};
        bool isDeep = false;    ///< More than 8 bits, kept as half floats.
        bool isLinear = false;  ///< Sampling gives amounts of light.

        int GlFormat() const;
        bool operator==(const Format&) const = default;
    };

    enum class Layout { Rgb, Rgbx };

    /// Pixels in memory that span the surface's width, the bottom row first.
    struct Rows {
        const std::uint8_t* pixels = nullptr;
        Layout layout = Layout::Rgb;
        int stridePixels = 0;
        int bottom = 0;
        int count = 0;
    };

    static constexpr int SampleSide = 64;

    VideoSurface();
    ~VideoSurface();
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    std::uint32_t TextureName() const { return _output.texture.Name(); }
    std::uint32_t SampleName() const { return _sample.texture.Name(); }
    const Format& GetFormat() const { return _format; }
    int MaxSide() const { return _maxSide; }

    /// After a change the textures have new names, and their contents are undefined.
    void SetFormat(const Format& format);

    /// `SetFormat` for a very large size, which leaves black and does not wait. Ask again until it answers true.
    bool TrySetFormat(const Format& format);

    void Clear();

    void Upload(const Rows& rows, const ColourAdjustment& colour);

    /// Has `draw` fill a framebuffer of the surface's size, whose GL format it is told.
    void Render(const std::function<void(std::uint32_t framebuffer, int format)>& draw, const ColourAdjustment& colour);

    /// Shrinks the picture into the small, mipmapped texture that `SampleName` names, unless it has not changed since.
    /// Nothing else keeps that texture up to date, so a surface that is never sampled never pays for the shrinking.
    void UpdateSample();

private:
    /// A texture that can be drawn into.
    struct Target {
        void Allocate(ImageSize newSize, int newFormat, int levels = 1);
        void Adopt(GlObject newTexture, ImageSize newSize, int newFormat);

        GlObject texture;
        GlObject framebuffer{GlObject::Kind::Framebuffer};
        ImageSize size;
        int format = 0;
    };

    /// Lets go of the texture that is being made aside, once it is done, so that it is deleted on this thread, where a
    /// context is current, and not on the maker's, where none is.
    void DropComingTexture();

    void DrawScratch(int bottom, const ColourAdjustment& colour);
    void ReleaseScratch();

    Format _format;
    int _maxSide = 0;
    Target _output;
    Target _scratch;
    Target _sample;
    bool _isSampleStale = true;  ///< The picture has changed since it was last shrunk.
    TextureMaker _maker;
    Format _coming;
    std::future<GlObject> _comingTexture;
    GlObject _program;
    GlObject _noVertices{GlObject::Kind::VertexArray};
};

}  // namespace platform
