/*
 * Plays the video of one URL: a worker thread opens it, decodes its packets, paces the pictures by
 * their timestamps and leaves each in a one-picture slot for the main thread. `Start` and `Stop`
 * gate the reading, and `Render` moves the slot's picture into the texture and calls the app back.
 * A picture not drawn in time is replaced by the next. Either thread may find that the stream is
 * over, so they share flags that let one of them report it, once.
 */
#include "platform/native/tarnwire/LowStream.h"

#include <chrono>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/native/tarnwire/Library.h"
#include "platform/native/tarnwire/PictureTexture.h"
#include "platform/native/tarnwire/VideoDecoder.h"

namespace platform::tarnwire {
namespace {

struct InputClose {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

/// Lets blocking reads end when the stream is destroyed.
int Interrupted(void* stop) {
    // libavformat polls this during blocking calls and gives up on 1. `stop` points to the
    // parameter of `Run`, which outlives the input opened there.
    return static_cast<std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

}  // namespace

LowStream::LowStream(int32_t id, std::string url, void* param, const PALowConfigure_t& callbacks, RenderRequest request)
    : _id(id), _url(std::move(url)), _param(param), _callbacks(callbacks), _requestRender(request) {
    _thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

LowStream::~LowStream() {
    _thread.request_stop();
    _wake.notify_all();
    // Joins the thread here; the stop request has ended its wait or its blocking read.
    _thread = {};
}

void LowStream::Report(const std::stop_token& stop, int32_t status) {
    if (!stop.stop_requested() && _callbacks.callbackStatus) {
        _callbacks.callbackStatus(_id, _param, status);
    }
}

void LowStream::Start() {
    std::lock_guard hold(_lock);
    _playing = true;
    _wake.notify_all();
}

void LowStream::Stop() {
    std::lock_guard hold(_lock);
    _playing = false;
}

void LowStream::Run(std::stop_token stop) {
    AVFormatContext* opening = avformat_alloc_context();
    opening->interrupt_callback = {&Interrupted, &stop};
    if (const int failed = avformat_open_input(&opening, _url.c_str(), nullptr, nullptr); failed < 0) {
        Log(LogLevel::Warn, "a plain stream that does not open: " + _url.substr(0, _url.find('?')));
        return Report(stop, PA_LS_ERROR);
    }
    // A failed open has already freed the context, so it gets an owner only after success.
    const std::unique_ptr<AVFormatContext, InputClose> input(opening);
    const int index = avformat_find_stream_info(input.get(), nullptr) < 0
                          ? -1
                          : av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        Log(LogLevel::Warn, "a plain stream without pictures");
        return Report(stop, PA_LS_ERROR);
    }
    const AVStream& video = *input->streams[index];
    VideoDecoder decoder(*video.codecpar);
    if (!decoder.LastError().empty()) {
        Log(LogLevel::Warn, "a plain stream that does not decode: " + decoder.LastError());
        return Report(stop, PA_LS_ERROR);
    }
    Report(stop, PA_LS_CONNECTED);

    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::optional<std::chrono::steady_clock::time_point> clockStart;
    std::int64_t firstPts = AV_NOPTS_VALUE;
    bool sized = false;
    while (!stop.stop_requested()) {
        {
            std::unique_lock hold(_lock);
            // False comes back only for a stop while paused. A stop while playing passes this
            // point and ends the loop at the read or at its condition.
            if (!_wake.wait(hold, stop, [this] { return _playing; })) return;
        }
        // End of stream, read error and interruption end the loop alike; after an interruption
        // `Report` stays silent.
        if (av_read_frame(input.get(), packet.get()) < 0) break;
        if (packet->stream_index != index) {
            av_packet_unref(packet.get());
            continue;
        }
        Picture decoded;
        const bool ok = decoder.Decode({packet->data, static_cast<std::size_t>(packet->size)}, decoded,
                                       packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts);
        av_packet_unref(packet.get());
        if (!ok) continue;
        const std::int64_t pts = decoded.pts;
        // At the stream's own pace, from its first picture on.
        if (pts != AV_NOPTS_VALUE) {
            if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
            // With a time base of 1/90000, a picture 45000 ticks after the first is due 0.5 s
            // after `clockStart`. The condition below is never true, so the wait ends at that time
            // or on a stop, and a time already past causes no delay.
            const auto at =
                std::chrono::duration<double>(static_cast<double>(pts - firstPts) * av_q2d(video.time_base));
            if (!clockStart) clockStart = std::chrono::steady_clock::now();
            std::mutex idle;
            std::unique_lock hold(idle);
            std::condition_variable_any().wait_until(
                hold, stop, *clockStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(at),
                [] { return false; });
        }
        {
            // A picture not yet drawn goes back to the decoder unconverted.
            std::lock_guard hold(_lock);
            _newest = std::move(decoded);
        }
        if (!sized) _requestRender(PA_UDE_LOW_CREATE);
        sized = true;
        // One such request stands at a time. `Render` clears the flag before it takes the picture,
        // so a picture stored after that asks again.
        if (!_asked.exchange(true)) _requestRender(PA_UDE_LOW_RENDER);
    }
    bool drawn;
    {
        // `_ended` is set and the slot examined under one lock: either `Render` still finds a
        // picture and sees `_ended` with it, or the slot is empty and this thread reports.
        std::lock_guard hold(_lock);
        _ended = true;
        drawn = !_newest;
    }
    // Else the render that draws the last picture reports the end.
    if (drawn && !_endReported.exchange(true)) Report(stop, PA_LS_DISCONNECTED);
}

void LowStream::Render() {
    _asked = false;
    bool last = false;
    Picture picture;
    {
        std::lock_guard hold(_lock);
        if (!_newest) return;
        picture = std::move(_newest);
        // Emptied explicitly after the move, since both threads test the slot to learn whether a
        // picture waits.
        _newest = {};
        last = _ended;
    }
    bool created = false;
    try {
        created = _picture.Upload(picture);
    } catch (const std::runtime_error&) {
        if (!_endReported.exchange(true)) Report(_thread.get_stop_token(), PA_LS_ERROR);
        return;
    }
    if (created && _callbacks.callbackTexturePointer) {
        // The texture's name itself travels as the pointer value, and is sent again when a change
        // of size has made a new texture.
        _callbacks.callbackTexturePointer(_id, reinterpret_cast<void*>(static_cast<std::uintptr_t>(_picture.Texture())),
                                          _picture.Width(), _picture.Height());
    }
    if (_callbacks.callbackTextureUpdate) _callbacks.callbackTextureUpdate(_id);
    if (last && !_endReported.exchange(true)) Report(_thread.get_stop_token(), PA_LS_DISCONNECTED);
}

}  // namespace platform::tarnwire
