#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/native/player/NativePlayer.h"
#include "platform/native/player/video/FrameRenderer.h"
#include "platform/native/player/video/VideoSurface.h"

namespace platform {

/// Decides what the video texture shows: the frames of a video, a still picture, or black.
/// GL thread, unless a call says otherwise; those for any thread may not overlap `Init`.
class VideoOutput {
public:
    VideoOutput(Mpv& mpv, const PlayerCallbacks& callbacks) : _mpv(mpv), _callbacks(callbacks) {}

    void Init(NativePlayer::Renderer renderer);

    // Any thread.
    bool IsSoftware() const { return _isSoftware; }
    void SetSize(ImageSize size);
    /// Shows black until the next `SetSize`.
    void Blank();
    /// By FFmpeg's name for it.
    void SetPixelFormat(const std::string& name);
    /// The value of mpv's option "vf" that makes a video with this rotation arrive upright and bottom row first.
    std::string FiltersFor(int rotation) const;

    bool NeedsDraw() const;
    void Draw();
    double FramesPerSecond() const;
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    TextureFormatBitDepth BitDepth() const;
    /// Brings the sampled texture up to the picture.
    void UpdateSample();

    void SetLinear(bool isLinear);
    void Adjust(float ColourAdjustment::* part, float value);

    /// Null takes the picture away.
    void SetPicture(std::shared_ptr<const RgbImage> picture);
    bool PictureNeedsDraw() const { return _picture ? _pictureRowsDone < _picture->height : _mustClear.load(); }
    void DrawPicture();

private:
    using Clock = std::chrono::steady_clock;

    void ShowBlack();
    void Invalidate();
    void ReportTextures();

    Mpv& _mpv;
    const PlayerCallbacks& _callbacks;
    std::optional<VideoSurface> _surface;
    std::unique_ptr<FrameRenderer> _renderer;
    std::atomic<bool> _isSoftware = false;
    std::atomic<bool> _isDeep = false;
    std::atomic<bool> _mustClear = false;

    ColourAdjustment _colour;
    bool _isLinear = false;
    bool _mustRedraw = false;
    std::pair<std::uint32_t, VideoSurface::Format> _reported;

    std::shared_ptr<const RgbImage> _picture;
    int _pictureRowsDone = 0;

    std::deque<Clock::time_point> _recentDraws;
    std::int64_t _framesDrawn = 0;
};

}  // namespace platform
