#include "platform/native/player/video/VideoOutput.h"

#include <algorithm>
#include <cassert>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "platform/core/Console.h"
#include "platform/core/Redraw.h"
#include "platform/native/image/ImageEdit.h"
#include "platform/render/GlContext.h"

namespace platform {
namespace {

/// As much of a picture as is uploaded in one frame.
constexpr int StripPixels = 4'000'000;

/// Shrinks a size, keeping its shape, until neither side exceeds the limit.
ImageSize Fit(ImageSize size, int maxSide) {
    const std::int64_t longer = std::max(size.width, size.height);
    if (longer <= maxSide) return size;
    const auto scale = [&](std::int64_t side) { return std::max(1, static_cast<int>(side * maxSide / longer)); };
    return {scale(size.width), scale(size.height)};
}

}  // namespace

void VideoOutput::Init(NativePlayer::Renderer renderer) {
    using enum NativePlayer::Renderer;
    assert(!_surface && GlContext::Current() != nullptr);
    _surface.emplace();
    if (renderer == OpenGl || (renderer == Auto && !GlContext::Current()->IsSoftware())) {
        console::Guard([&] { _renderer = FrameRenderer::CreateOpenGl(_mpv); });
    }
    _isSoftware = !_renderer;
    if (_isSoftware) _renderer = FrameRenderer::CreateSoftware(_mpv);
    ReportTextures();
}

void VideoOutput::SetSize(ImageSize size) {
    if (_renderer) _renderer->SetSize(Fit(size, _surface->MaxSide()));
}

void VideoOutput::Blank() {
    SetSize({});
    _mustClear = true;
}

void VideoOutput::SetPixelFormat(const std::string& name) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(av_get_pix_fmt(name.c_str()));
    _isDeep = !_isSoftware && format != nullptr && format->comp[0].depth > 8;
}

std::string VideoOutput::FiltersFor(int rotation) const {
    if (!_isSoftware) return "";
    switch ((rotation % 360 + 360) % 360) {
        case 90: return "transpose=clock_flip";
        case 180: return "hflip";
        case 270: return "transpose=cclock_flip";
        default: return "vflip";
    }
}

bool VideoOutput::NeedsDraw() const {
    // A converted frame waits, and is replaced by the next, until it can be seen: nothing copies a frame that is not
    // drawn. mpv's own renderer must take every frame, or its playback would stall for it.
    if (_isSoftware && !redraw::IsShown()) return false;
    return _renderer && (_renderer->HasNews() || _mustRedraw || _mustClear);
}

void VideoOutput::Draw() {
    if (!_renderer) return;
    // A frame that is already there must follow the black, or a paused video would stay dark.
    const bool wasCleared = _mustClear.exchange(false);
    if (wasCleared) {
        _picture.reset();
        ShowBlack();
    }
    const bool again = std::exchange(_mustRedraw, false) || wasCleared;
    if (!_renderer->Draw(*_surface, {.isDeep = _isDeep, .isLinear = _isLinear}, _colour, again)) return;

    _picture.reset();
    ReportTextures();
    redraw::Request();

    ++_framesDrawn;
    _recentDraws.push_back(Clock::now());
    while (_recentDraws.back() - _recentDraws.front() > std::chrono::seconds(1)) _recentDraws.pop_front();
}

double VideoOutput::FramesPerSecond() const {
    const auto since = Clock::now() - std::chrono::seconds(1);
    return static_cast<double>(_recentDraws.end() - std::ranges::lower_bound(_recentDraws, since));
}

void VideoOutput::UpdateSample() {
    if (_surface) _surface->UpdateSample();
}

TextureFormatBitDepth VideoOutput::BitDepth() const {
    using enum TextureFormatBitDepth;
    return _surface && _surface->GetFormat().isDeep ? Texture2D_RGBA_10_Bit : Texture2D_RGBA_8_Bit;
}

void VideoOutput::SetLinear(bool isLinear) {
    if (std::exchange(_isLinear, isLinear) == isLinear) return;
    Invalidate();
    // A driver without a GPU takes long over its first copies into a new format. Black takes it at once, so that the
    // first frame does not wait for them.
    if (_surface && _surface->GetFormat().size == VideoSurface::Format{}.size) ShowBlack();
}

void VideoOutput::Adjust(float ColourAdjustment::* part, float value) {
    if (std::exchange(_colour.*part, value) != value) Invalidate();
}

void VideoOutput::SetPicture(std::shared_ptr<const RgbImage> picture) {
    if (!_surface) return;
    if (picture && picture->IsEmpty()) picture.reset();
    if (picture) {
        const ImageSize fitted = Fit(picture->Size(), _surface->MaxSide());
        if (fitted != picture->Size()) picture = std::make_shared<RgbImage>(Resize(*picture, fitted));
    }
    _picture = std::move(picture);
    _pictureRowsDone = 0;
    _mustClear = true;
}

void VideoOutput::DrawPicture() {
    if (!_surface || !PictureNeedsDraw()) return;
    if (!_picture) {
        _mustClear = false;
        return ShowBlack();
    }

    const RgbImage& picture = *_picture;
    if (_mustClear.exchange(false)) {
        ShowBlack();
        _pictureRowsDone = 0;
    }
    const VideoSurface::Format format{.size = picture.Size(), .isLinear = _isLinear};
    if (picture.Size().Pixels() <= StripPixels) _surface->SetFormat(format);
    if (!_surface->TrySetFormat(format)) return;
    ReportTextures();

    const int count = std::min(picture.height - _pictureRowsDone, std::max(1, StripPixels / picture.width));
    RgbImage strip = RgbImage::OfSize({picture.width, count});
    for (int row = 0; row < count; ++row) {
        std::copy_n(picture.Row(_pictureRowsDone + row), picture.RowBytes(), strip.Row(count - 1 - row));
    }
    _pictureRowsDone += count;
    redraw::Request();
    _surface->Upload({.pixels = strip.pixels.data(),
                      .stridePixels = picture.width,
                      .bottom = picture.height - _pictureRowsDone,
                      .count = count},
                     _colour);
    if (!PictureNeedsDraw()) ++_framesDrawn;
}

/// Also gives back the memory of a large frame.
void VideoOutput::ShowBlack() {
    _surface->SetFormat({.isDeep = _surface->GetFormat().isDeep, .isLinear = _isLinear});
    _surface->Clear();
    ReportTextures();
    redraw::Request();
}

void VideoOutput::Invalidate() {
    _mustRedraw = true;
    _pictureRowsDone = 0;
}

void VideoOutput::ReportTextures() {
    const std::pair now(_surface->TextureName(), _surface->GetFormat());
    if (std::exchange(_reported, now) == now) return;
    _callbacks.setProperty("texture", _surface->TextureName());
    _callbacks.setProperty("texture-sampled", _surface->SampleName());
}

}  // namespace platform
