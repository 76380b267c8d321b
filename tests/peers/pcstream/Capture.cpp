extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "Peer.h"

namespace pcpeer {

// Read anew for every frame, so stamping can be switched while a capture runs.
extern std::atomic<bool> stampFrames;

namespace {

// Wall-clock time since the Unix epoch, not a steady clock, whose readings would mean nothing on
// another machine.
std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

/// A number as 32 squares of 8 pixels in the top-left corner, most significant first, for the benchmark: the
/// milliseconds of the capture's time, so that the headset can tell from the picture itself how old it is.
void Stamp(AVFrame& frame, std::uint32_t number) {
    for (int bit = 0; bit < 32; ++bit) {
        // 235 and 16 are white and black in limited-range video. The number 5 lights squares 29
        // and 31, at x 232 to 239 and 248 to 255.
        const std::uint8_t luma = (number >> (31 - bit)) & 1 ? 235 : 16;
        for (int y = 0; y < 8 && y < frame.height; ++y) {
            for (int x = bit * 8; x < bit * 8 + 8 && x < frame.width; ++x)
                frame.data[0][y * frame.linesize[0] + x] = luma;
        }
        // The chroma planes have half the resolution, so a square is 4 x 4 there. The value 128 is
        // neutral and keeps the picture's colours out of the stamp.
        for (int y = 0; y < 4; ++y) {
            for (int x = bit * 4; x < bit * 4 + 4; ++x) {
                frame.data[1][y * frame.linesize[1] + x] = 128;
                frame.data[2][y * frame.linesize[2] + x] = 128;
            }
        }
    }
}

/// Repeats the last column and row of a `w` x `h` picture into the frame's padding.
void Pad(AVFrame& frame, int w, int h) {
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        // Chroma sizes round up. A 1365 x 767 picture in a 1366 x 768 frame lacks one luma column
        // and row, but its chroma is 683 x 384 in both, so nothing is added there.
        const int pw = (w + shift) >> shift, ph = (h + shift) >> shift;
        const int fw = frame.width >> shift, fh = frame.height >> shift;
        std::uint8_t* data = frame.data[plane];
        const int stride = frame.linesize[plane];
        for (int y = 0; y < ph; ++y) {
            for (int x = pw; x < fw; ++x) data[y * stride + x] = data[y * stride + pw - 1];
        }
        // Comes after the columns and copies the full frame width, so the bottom right corner is
        // filled as well.
        for (int y = ph; y < fh; ++y) std::memcpy(data + y * stride, data + (ph - 1) * stride, fw);
    }
}

}  // namespace

struct Capturer::State {
    std::jthread thread;
};

// Returns at once; all the work happens on the new thread. The lambda copies its arguments, so
// `monitor` and `wanted` need not outlive this call. `send` is called on that thread, and a
// capture that cannot start is reported on stderr only.
Capturer::Capturer(const Monitor& monitor, const Wanted& wanted, Send send) : _state(std::make_unique<State>()) {
    _state->thread = std::jthread([=, width = wanted.width, height = wanted.height, fps = wanted.fps,
                                   bitrate = wanted.bitrate, preset = wanted.preset,
                                   wantsH265 = wanted.h265](std::stop_token stop) {
        // Without this, `av_find_input_format` does not find x11grab.
        avdevice_register_all();
        AVFormatContext* input = nullptr;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "framerate", std::to_string(fps).c_str(), 0);
        av_dict_set(&options, "video_size", fmt::format("{}x{}", monitor.width, monitor.height).c_str(), 0);
        av_dict_set(&options, "draw_mouse", "0", 0);  // The cursor goes as an image of its own.
        const AVInputFormat* x11 = av_find_input_format("x11grab");
        // Screen 0 from its top-left corner: ":1" becomes ":1.0+0,0".
        const std::string display = monitor.display + ".0+0,0";
        if (!x11 || avformat_open_input(&input, display.c_str(), x11, &options) < 0) {
            // A failed open frees the input context itself, but the options stay the caller's.
            av_dict_free(&options);
            std::cerr << "peer: cannot capture " << monitor.display << std::endl;
            return;
        }
        av_dict_free(&options);
        avformat_find_stream_info(input, nullptr);
        const AVCodecParameters* raw = input->streams[0]->codecpar;
        // The grabber delivers packets; this decoder turns them into frames whose size and pixel
        // format the scaler can read.
        const AVCodec* rawCodec = avcodec_find_decoder(raw->codec_id);
        AVCodecContext* rawDecoder = avcodec_alloc_context3(rawCodec);
        avcodec_parameters_to_context(rawDecoder, raw);
        avcodec_open2(rawDecoder, rawCodec, nullptr);

        // A width or height of 0 or less stands for the monitor's own.
        const int w = width > 0 ? width : monitor.width;
        const int h = height > 0 ? height : monitor.height;
        const int evenW = w + (w % 2), evenH = h + (h % 2);
        // Where FFmpeg has no libx265, H.264 is sent instead; the first byte of a message tells
        // which it is.
        const bool h265 = wantsH265 && avcodec_find_encoder_by_name("libx265");
        const AVCodec* encoding = avcodec_find_encoder_by_name(h265 ? "libx265" : "libx264");
        AVCodecContext* encoder = avcodec_alloc_context3(encoding);
        encoder->width = evenW;
        encoder->height = evenH;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so the frame number serves as `pts` below.
        encoder->time_base = {1, fps};
        encoder->framerate = {fps, 1};
        // At least one key frame every two seconds, 120 frames at 60 fps. With `repeat-headers` it
        // carries the parameter sets too, so a decoder can take up the stream there.
        encoder->gop_size = fps * 2;
        // B-frames wait for later pictures, which would add delay and send packets out of order.
        encoder->max_b_frames = 0;
        encoder->bit_rate = bitrate;
        static constexpr const char* Presets[] = {"ultrafast", "ultrafast", "superfast", "veryfast"};
        // Numbers outside 0 to 3 are clamped, so 7 means "veryfast"; 0 and 1 are the same.
        av_opt_set(encoder->priv_data, "preset", Presets[std::clamp(preset, 0, 3)], 0);
        av_opt_set(encoder->priv_data, "tune", "zerolatency", 0);
        // 4:2:0 needs even sides: an odd one is padded by a copy of its last row or column.
        av_opt_set(encoder->priv_data, h265 ? "x265-params" : "x264-params",
                   h265 ? "repeat-headers=1:log-level=error" : "repeat-headers=1", 0);
        if (avcodec_open2(encoder, encoding, nullptr) < 0) {
            std::cerr << "peer: cannot open " << encoding->name << " at " << w << "x" << h << std::endl;
            return;
        }
        AVFrame* captured = av_frame_alloc();
        AVFrame* scaled = av_frame_alloc();
        scaled->format = AV_PIX_FMT_YUV420P;
        scaled->width = evenW;
        scaled->height = evenH;
        av_frame_get_buffer(scaled, 32);
        AVPacket* packet = av_packet_alloc();
        AVPacket* out = av_packet_alloc();
        SwsContext* scale = nullptr;
        std::uint32_t number = 0;
        // A stop is noticed between frames, so it may take as long as the next read. A failed read
        // ends the capture too.
        while (!stop.stop_requested() && av_read_frame(input, packet) >= 0) {
            // Taken before decoding, scaling and encoding, so that a picture's age includes them.
            const std::int64_t capturedUs = NowUs();
            avcodec_send_packet(rawDecoder, packet);
            av_packet_unref(packet);
            if (avcodec_receive_frame(rawDecoder, captured) < 0) continue;
            // The context is reused until the source's size or format changes. The target is `w` x
            // `h`, not the even size; `Pad` fills the rest.
            scale = sws_getCachedContext(scale, captured->width, captured->height,
                                         static_cast<AVPixelFormat>(captured->format), w, h, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
            // The encoder may still hold a reference to the last picture; its buffer is then
            // replaced rather than overwritten.
            av_frame_make_writable(scaled);
            sws_scale(scale, captured->data, captured->linesize, 0, captured->height, scaled->data, scaled->linesize);
            av_frame_unref(captured);
            Pad(*scaled, w, h);
            ++number;
            // Stamped last, or the scaler would paint over it. The milliseconds are cut to 32 bits
            // and start again from 0 about every 49.7 days, so ages have to be taken modulo 2^32.
            if (stampFrames) Stamp(*scaled, static_cast<std::uint32_t>(capturedUs / 1000));
            scaled->pts = number;
            avcodec_send_frame(encoder, scaled);
            while (avcodec_receive_packet(encoder, out) >= 0) {
                // Layout: type in byte 0, frame number in 1 to 4, capture time in microseconds in
                // 5 to 12, then the encoded data. The numbers are in this machine's byte order. A
                // packet of 1000 bytes makes a message of 1013.
                std::string message(13 + static_cast<std::size_t>(out->size), '\0');
                message[0] = h265 ? 4 : 1;
                std::memcpy(message.data() + 1, &number, 4);
                std::memcpy(message.data() + 5, &capturedUs, 8);
                std::memcpy(message.data() + 13, out->data, static_cast<std::size_t>(out->size));
                send(std::move(message));
                av_packet_unref(out);
            }
        }
        sws_freeContext(scale);
        av_packet_free(&out);
        av_packet_free(&packet);
        av_frame_free(&scaled);
        av_frame_free(&captured);
        avcodec_free_context(&encoder);
        avcodec_free_context(&rawDecoder);
        avformat_close_input(&input);
    });
}

// Stands here because `State` is complete only in this file. The `jthread` requests a stop and is
// joined, so `send` is not called afterwards; `send` itself must therefore never destroy the
// capturer.
Capturer::~Capturer() = default;

}  // namespace pcpeer
