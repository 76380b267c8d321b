/*
 * Renders mpv's frames into memory on a worker thread and uploads them on the GL thread. mpv's
 * callback and SetSize wake Run, which has Convert fill _back and swap it with _front; Draw then
 * uploads _front. _lock guards the requests and _frontLock the finished frame, and the worker lets
 * go of the first before it takes the second.
 */
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Console.h"
#include "platform/native/player/Mpv.h"
#include "platform/native/player/video/FrameRenderer.h"
#include "platform/native/player/video/RenderContext.h"

namespace platform {
namespace {

/// Converts each frame on a thread of its own, so that all the GL thread does is copy it.
class SoftwareFrameRenderer final : public FrameRenderer {
public:
    // The thread is declared last, so it starts when all else is ready, and is stopped and joined
    // first.
    explicit SoftwareFrameRenderer(Mpv& mpv)
        : _context(mpv, MPV_RENDER_API_TYPE_SW, {}, [this] { Wake(); }),
          _thread([this](const std::stop_token& stop) { Run(stop); }) {}

    void SetSize(ImageSize size) override {
        {
            const std::scoped_lock lock(_lock);
            _size = size;
            _isResized = true;
        }
        // Wake takes _lock itself, so the lock above must be released by now.
        Wake();
    }

    bool HasNews() const override { return _isFrontNew; }

    bool Draw(VideoSurface& surface, VideoSurface::Format format, const ColourAdjustment& colour, bool again) override {
        const std::scoped_lock lock(_frontLock);
        // A frame of an older size is dropped, since SetSize has already asked for another. Size
        // takes _lock inside _frontLock, so taking them in the reverse order elsewhere could
        // deadlock.
        if (!(_isFrontNew.exchange(false) || again) || _front.size.IsEmpty() || _front.size != Size()) return false;
        format.size = _front.size;
        surface.SetFormat(format);
        surface.Upload({.pixels = _front.blocks.front().bytes.data(),
                        .layout = VideoSurface::Layout::Rgbx,
                        .stridePixels = _front.StridePixels(),
                        .count = _front.size.height},
                       colour);
        return true;
    }

private:
    /// mpv's converters are fast only on rows that are aligned like this.
    struct alignas(64) Block {
        static constexpr int Pixels = 16;
        std::array<std::uint8_t, 64> bytes;
    };

    struct Frame {
        ImageSize size;
        std::vector<Block> blocks;

        // Rounds up to whole blocks of 16 four-byte pixels: a width of 1000 takes 63 blocks, a
        // stride of 1008 pixels.
        int BlocksPerRow() const { return (size.width + Block::Pixels - 1) / Block::Pixels; }
        int StridePixels() const { return BlocksPerRow() * Block::Pixels; }
    };

    ImageSize Size() {
        const std::scoped_lock lock(_lock);
        return _size;
    }

    void Wake() {
        const std::scoped_lock lock(_lock);
        _hasWork = true;
        _wake.notify_one();
    }

    void Run(const std::stop_token& stop) {
        std::unique_lock lock(_lock);
        // The wait also answers true when work is pending at the time of a stop, hence the second
        // check.
        while (_wake.wait(lock, stop, [this] { return _hasWork; }) && !stop.stop_requested()) {
            _hasWork = false;
            const ImageSize size = _size;
            const bool isResized = std::exchange(_isResized, false);
            lock.unlock();
            // HasFrame comes first so that it is called even after a resize. For a resize alone,
            // mpv draws its current frame again at the new size.
            if (_context.HasFrame() || isResized) console::Guard([&] { Convert(size); });
            lock.lock();
        }
    }

    void Convert(ImageSize size) {
        _back.size = size;
        _back.blocks.resize(static_cast<std::size_t>(_back.BlocksPerRow()) * size.height);
        if (size.IsEmpty()) {
            _back = {};
            _context.Skip();
        } else {
            std::array sides{size.width, size.height};
            std::size_t stride = _back.BlocksPerRow() * sizeof(Block);
            const bool isDrawn = _context.Render({{MPV_RENDER_PARAM_SW_SIZE, sides.data()},
                                                  {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                                  {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                                  {MPV_RENDER_PARAM_SW_POINTER, _back.blocks.data()}});
            // After a failure the last good frame stays in _front.
            if (!isDrawn) return;
        }
        const std::scoped_lock lock(_frontLock);
        // Swapping copies no pixels, so Draw is held up only briefly, and the old buffer serves
        // for the next frame.
        std::swap(_front, _back);
        _isFrontNew = !size.IsEmpty();
    }

    std::mutex _lock;  // Guards the next three.
    ImageSize _size;
    bool _isResized = false;
    bool _hasWork = false;
    std::condition_variable_any _wake;

    std::mutex _frontLock;
    Frame _front;  // Guarded by _frontLock.
    Frame _back;   // The converting thread's.
    std::atomic<bool> _isFrontNew = false;

    RenderContext _context;
    std::jthread _thread;
};

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::CreateSoftware(Mpv& mpv) {
    // These options put speed before quality, as the CPU does the converting.
    mpv.Set("sws-allow-zimg", "no");
    mpv.Set("sws-fast", "yes");
    mpv.Set("sws-scaler", "bilinear");
    mpv.Set("video-rotate", "no");  // This renderer cannot turn a frame; see VideoOutput::FiltersFor.
    return std::make_unique<SoftwareFrameRenderer>(mpv);
}

}  // namespace platform
