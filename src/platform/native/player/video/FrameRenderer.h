#pragma once

#include <memory>

#include "platform/native/player/video/VideoSurface.h"

namespace platform {

class Mpv;

/// Takes mpv's frames to a surface. It is made, used and destroyed on the GL thread, and goes before its Mpv.
class FrameRenderer {
public:
    /// Both throw std::runtime_error.
    static std::unique_ptr<FrameRenderer> CreateOpenGl(Mpv& mpv);
    static std::unique_ptr<FrameRenderer> CreateSoftware(Mpv& mpv);

    virtual ~FrameRenderer() = default;

    /// Any thread. Has the current frame drawn again at this size. While it is empty, frames are thrown away.
    virtual void SetSize(ImageSize size) = 0;

    virtual bool HasNews() const = 0;

    /// Draws a new frame, or with `again` the last one, giving the surface `format` at the frame's size.
    /// Answers whether it drew.
    virtual bool Draw(VideoSurface& surface, VideoSurface::Format format, const ColourAdjustment& colour,
                      bool again) = 0;
};

}  // namespace platform
