/*
 * Turns compressed access units into planar 8-bit 4:2:0 pictures with libavcodec, in software or
 * through VAAPI. `Decode` sends one unit, takes at most one frame back and passes it to `Planar`,
 * which moves, downloads or converts it. The resulting frame travels inside the `Picture`, so the
 * plane pointers stay valid as long as that frame is held. A constructor that fails leaves its
 * reason in `_error` and no codec, and `Decode` then returns false.
 */
#include "platform/native/tarnwire/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform::tarnwire {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libav call wants the address of a pointer so that it can null it; here that is only the
// deleter's own parameter. The same goes for the frame, packet and buffer deleters below.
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
struct BufferFree {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};

using FramePointer = std::unique_ptr<AVFrame, FrameFree>;

// Both formats have the same three-plane layout; the J variant only says that the samples are full
// range, which `Decode` reads from the format.
bool IsPlanar420(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

/// The GPU's format when the decoder offers it for this stream, else the first one decoded in memory.
AVPixelFormat PickHardware(AVCodecContext*, const AVPixelFormat* offered) {
    for (const AVPixelFormat* format = offered; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_VAAPI) return *format;
    }
    // Formats flagged as hardware need a device that is not set up here. Offered VDPAU then
    // YUV420P, the first loop finds nothing and this one skips VDPAU and returns YUV420P.
    for (const AVPixelFormat* format = offered; *format != AV_PIX_FMT_NONE; ++format) {
        const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(*format);
        if (described && !(described->flags & AV_PIX_FMT_FLAG_HWACCEL)) return *format;
    }
    return AV_PIX_FMT_NONE;
}

}  // namespace

// Owns the buffers that the picture's plane pointers refer to.
struct Picture::Frame {
    FramePointer frame;
};

struct VideoDecoder::State {
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    // This reference and the codec's own, made with `av_buffer_ref`, are released independently.
    std::unique_ptr<AVBufferRef, BufferFree> device;
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    FramePointer decoded{av_frame_alloc()};
    FramePointer transferred{av_frame_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    // The size and format that `scale` was built for; -1 matches no real format, so the first
    // conversion builds one.
    int scaleWidth = 0, scaleHeight = 0, scaleFormat = -1;

    /// The decoded frame as planar 4:2:0 in memory: itself, or a copy from the GPU, or a conversion.
    FramePointer Planar(std::string& error);
};

VideoDecoder::VideoDecoder(VideoCodec codec, bool hardware) : _codec(codec), _state(std::make_unique<State>()) {
    const AVCodec* decoder = avcodec_find_decoder(codec == VideoCodec::H265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!decoder) {
        _error = codec == VideoCodec::H265 ? "no H.265 decoder" : "no H.264 decoder";
        return;
    }
    _state->codec.reset(avcodec_alloc_context3(decoder));
    // A remote desktop wants each picture at once, not a few frames late.
    _state->codec->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // One thread: at these sizes, slice threads cost more in waking each other than they save.
    _state->codec->thread_count = 1;
    // A device that cannot be created is no error: the codec opens without it and decodes in
    // software.
    if (AVBufferRef* device = nullptr;
        hardware && av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) == 0) {
        _state->device.reset(device);
        _state->codec->hw_device_ctx = av_buffer_ref(device);
        _state->codec->get_format = &PickHardware;
    }
    if (const int failed = avcodec_open2(_state->codec.get(), decoder, nullptr); failed < 0) {
        _error = AvError(failed);
        // A null codec is what `Decode` tests to refuse work.
        _state->codec.reset();
    }
}

VideoDecoder::VideoDecoder(const AVCodecParameters& parameters)
    : _codec(parameters.codec_id == AV_CODEC_ID_HEVC ? VideoCodec::H265 : VideoCodec::H264),
      _state(std::make_unique<State>()) {
    const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
    if (!decoder) {
        _error = std::string("no decoder for ") + avcodec_get_name(parameters.codec_id);
        return;
    }
    _state->codec.reset(avcodec_alloc_context3(decoder));
    // Must come before the codec is opened, since it brings the stream's extradata, where
    // containers such as MP4 keep the parameter sets.
    avcodec_parameters_to_context(_state->codec.get(), &parameters);
    _state->codec->thread_count = 1;
    if (const int failed = avcodec_open2(_state->codec.get(), decoder, nullptr); failed < 0) {
        _error = AvError(failed);
        _state->codec.reset();
    }
}

// Defined here because `State` is complete only in this file, and its `unique_ptr` needs the whole
// type to delete it.
VideoDecoder::~VideoDecoder() = default;

// Tells that a device was created; `PickHardware` may still settle on a software format for a
// given stream.
bool VideoDecoder::IsHardware() const {
    return _state->device != nullptr;
}

FramePointer VideoDecoder::State::Planar(std::string& error) {
    AVFrame* source = decoded.get();
    if (source->format == AV_PIX_FMT_VAAPI) {
        // With an empty target the transfer allocates the buffers and picks the memory format
        // itself.
        av_frame_unref(transferred.get());
        if (const int failed = av_hwframe_transfer_data(transferred.get(), source, 0); failed < 0) {
            error = AvError(failed);
            return nullptr;
        }
        // The transfer brings only pixels; without this the timestamp, colour space and range that
        // `Decode` reads would be lost.
        av_frame_copy_props(transferred.get(), source);
        source = transferred.get();
    }
    FramePointer out(av_frame_alloc());
    if (IsPlanar420(source->format)) {
        // Moves the reference and copies no pixels. The decoder may still predict from these
        // buffers, so holders must only read them.
        av_frame_move_ref(out.get(), source);
        return out;
    }
    // Anything else (4:4:4, deeper colour, the GPU's two-plane layout) becomes 8-bit 4:2:0 here.
    if (!scale || scaleWidth != source->width || scaleHeight != source->height || scaleFormat != source->format) {
        scale.reset(sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format),
                                   source->width, source->height, AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr,
                                   nullptr, nullptr));
        scaleWidth = source->width;
        scaleHeight = source->height;
        scaleFormat = source->format;
    }
    // `av_frame_get_buffer` needs format and size set first. Its strides are padded to multiples
    // of 32, so a row of 1000 luma samples takes 1024 bytes and rows must be stepped by stride.
    out->format = AV_PIX_FMT_YUV420P;
    out->width = source->width;
    out->height = source->height;
    if (!scale || av_frame_get_buffer(out.get(), 32) < 0) {
        error = "cannot convert the picture";
        av_frame_unref(source);
        return nullptr;
    }
    av_frame_copy_props(out.get(), source);
    sws_scale(scale.get(), source->data, source->linesize, 0, source->height, out->data, out->linesize);
    av_frame_unref(source);
    return out;
}

// Returns true only with a new picture; on false `out` is left untouched. INT64_MIN means no
// timestamp, both going in and coming out.
bool VideoDecoder::Decode(std::span<const std::uint8_t> unit, Picture& out, std::int64_t pts) {
    State& s = *_state;
    // An empty packet would tell libavcodec that the stream has ended, and it would refuse later
    // units.
    if (!s.codec || unit.empty()) return false;
    // Allocates the zeroed padding past the end that libavcodec's bitstream readers may run into,
    // which the caller's span need not have.
    if (av_new_packet(s.packet.get(), static_cast<int>(unit.size())) < 0) return false;
    std::copy(unit.begin(), unit.end(), s.packet->data);
    s.packet->pts = pts == INT64_MIN ? AV_NOPTS_VALUE : pts;
    int result = avcodec_send_packet(s.codec.get(), s.packet.get());
    av_packet_unref(s.packet.get());
    if (result < 0) {
        _error = AvError(result);
        return false;
    }
    result = avcodec_receive_frame(s.codec.get(), s.decoded.get());
    if (result < 0) {
        // EAGAIN only means that the decoder needs more input before it can give a picture, so the
        // error text stays as it was.
        if (result != AVERROR(EAGAIN)) _error = AvError(result);
        return false;
    }
    if (s.decoded->width <= 0 || s.decoded->height <= 0) {
        av_frame_unref(s.decoded.get());
        return false;
    }
    FramePointer planar = s.Planar(_error);
    if (!planar) return false;
    out.width = planar->width;
    out.height = planar->height;
    for (int plane = 0; plane < 3; ++plane) {
        out.planes[plane] = planar->data[plane];
        out.strides[plane] = planar->linesize[plane];
    }
    out.pts = planar->best_effort_timestamp == AV_NOPTS_VALUE ? INT64_MIN : planar->best_effort_timestamp;
    // A stream that names no colour space counts as not BT.709.
    out.bt709 = planar->colorspace == AVCOL_SPC_BT709;
    out.fullRange = planar->color_range == AVCOL_RANGE_JPEG || planar->format == AV_PIX_FMT_YUVJ420P;
    // Comes last because it empties `planar`; the buffers themselves do not move, so the plane
    // pointers taken above stay good.
    out.frame = std::make_shared<const Picture::Frame>(Picture::Frame{std::move(planar)});
    return true;
}

}  // namespace platform::tarnwire
