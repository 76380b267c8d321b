#include "platform/native/tarnwire/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace platform::tarnwire {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct CodecFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleFree {
    void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};

}  // namespace

struct VideoDecoder::State {
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    int scaleWidth = 0, scaleHeight = 0, scaleFormat = -1;
};

VideoDecoder::VideoDecoder() : _state(std::make_unique<State>()) {
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!h264) {
        _error = "no H.264 decoder";
        return;
    }
    _state->codec.reset(avcodec_alloc_context3(h264));
    // A remote desktop wants each picture at once, not a few frames late.
    _state->codec->flags |= AV_CODEC_FLAG_LOW_DELAY;
    _state->codec->thread_count = 2;
    _state->codec->thread_type = FF_THREAD_SLICE;
    if (const int failed = avcodec_open2(_state->codec.get(), h264, nullptr); failed < 0) {
        _error = AvError(failed);
        _state->codec.reset();
    }
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Decode(std::span<const std::uint8_t> unit, Picture& out) {
    State& s = *_state;
    if (!s.codec || unit.empty()) return false;
    if (av_new_packet(s.packet.get(), static_cast<int>(unit.size())) < 0) return false;
    std::copy(unit.begin(), unit.end(), s.packet->data);
    int result = avcodec_send_packet(s.codec.get(), s.packet.get());
    av_packet_unref(s.packet.get());
    if (result < 0) {
        _error = AvError(result);
        return false;
    }
    result = avcodec_receive_frame(s.codec.get(), s.frame.get());
    if (result < 0) {
        if (result != AVERROR(EAGAIN)) _error = AvError(result);
        return false;
    }
    AVFrame& frame = *s.frame;
    if (frame.width <= 0 || frame.height <= 0) return false;
    if (!s.scale || s.scaleWidth != frame.width || s.scaleHeight != frame.height || s.scaleFormat != frame.format) {
        s.scale.reset(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_RGBA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
        s.scaleWidth = frame.width;
        s.scaleHeight = frame.height;
        s.scaleFormat = frame.format;
    }
    if (!s.scale) {
        _error = "cannot convert the picture";
        av_frame_unref(&frame);
        return false;
    }
    out.width = frame.width;
    out.height = frame.height;
    const int stride = frame.width * 4;
    out.rgba.resize(static_cast<std::size_t>(stride) * frame.height);
    // Written from the last row up, so that the bottom row comes first.
    uint8_t* planes[1] = {out.rgba.data() + static_cast<std::ptrdiff_t>(stride) * (frame.height - 1)};
    const int strides[1] = {-stride};
    sws_scale(s.scale.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    av_frame_unref(&frame);
    return true;
}

}  // namespace platform::tarnwire
