#pragma once

#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

/// A second look into the file that mpv is playing, for what mpv does not tell. All of it blocks, and gives up on a
/// peer that stays silent for some seconds.
namespace platform::ffmpeg {

/// Frees through one of FFmpeg's functions that take the address of the pointer.
template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* object) const {
        Free(&object);
    }
};

using Stream = std::unique_ptr<AVIOContext, Deleter<avio_closep>>;
using Input = std::unique_ptr<AVFormatContext, Deleter<avformat_close_input>>;
using Decoder = std::unique_ptr<AVCodecContext, Deleter<avcodec_free_context>>;
using Packet = std::unique_ptr<AVPacket, Deleter<av_packet_free>>;

/// Null on failure.
Stream OpenStream(const std::string& url);

/// Reads the headers only; null on failure. `isCancelled` must outlive the input, and interrupts every read of it.
Input OpenInput(const std::string& url, const std::function<bool()>& isCancelled);

}  // namespace platform::ffmpeg
