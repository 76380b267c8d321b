/*
 * Opens a video through libavformat, reports what its main stream declares, and decodes single
 * frames into RGB. The constructor opens the file, picks the video stream and has it analysed only
 * if the header lacks the size, duration or frame rate. Frame then seeks, lets a FrameReader
 * decode towards the wanted time and scales the result. The stop callback is asked by the format
 * context, the share's reads and the decoding loop, so that long work can end early.
 */
#include "platform/native/probe/MediaFile.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/spherical.h>
#include <libavutil/stereo3d.h>
#include <libswscale/swscale.h>
}

#include "platform/native/smb/SmbStream.h"

namespace platform {
namespace {

/// A key frame this near to the position, as a share of the duration, will do.
constexpr double NearEnough = 0.1;
/// Otherwise we decode towards the position, but no more pixels than about thirty frames of 1080p have.
constexpr std::int64_t DecodeBudget = 64'000'000;
constexpr std::int64_t MaxFramePixels = 16384 * 8192;
/// What is read to tell a file's format. A film's container says what it is in its first kilobytes; on a file that
/// is not one (a download's file that is still all zeros, say), every format is tried again at each doubling of what
/// was read, up to a megabyte by default: 50 ms of trying, where 64 KB take 2.
constexpr int FormatProbeBytes = 64 << 10;

template <class T, void (*Free)(T**)>
using Owned = std::unique_ptr<T, decltype([](T* owned) { Free(&owned); })>;
using Codec = Owned<AVCodecContext, avcodec_free_context>;
using DecodedFrame = Owned<AVFrame, av_frame_free>;
using Packet = Owned<AVPacket, av_packet_free>;

void Check(int result, std::string_view step) {
    if (result >= 0) return;
    std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
    av_strerror(result, reason.data(), reason.size());
    throw std::runtime_error(fmt::format("{}: {}", step, reason.data()));
}

float Rotation(const AVStream& video) {
    std::size_t bytes = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&video, AV_PKT_DATA_DISPLAYMATRIX, &bytes);
    if (!matrix || bytes < 9 * sizeof(std::int32_t)) return 0;
    const double anticlockwise = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    // The matrix gives anticlockwise degrees from -180 to 180, and MediaInfo wants clockwise ones:
    // 90 becomes 270, -90 becomes 450 and then 90, and 0 becomes 360 and then 0. A matrix without
    // a usable scale gives NaN and counts as upright.
    return std::isnan(anticlockwise) ? 0 : static_cast<float>(std::fmod(360 - std::round(anticlockwise), 360));
}

template <class Record>
const Record* SideData(const AVStream& video, AVPacketSideDataType type) {
    std::size_t bytes = 0;
    const std::uint8_t* data = av_stream_get_side_data(&video, type, &bytes);
    return data && bytes >= sizeof(Record) ? reinterpret_cast<const Record*>(data) : nullptr;
}

std::optional<Packing> DeclaredPacking(const AVStream& video) {
    const auto* stereo = SideData<AVStereo3D>(video, AV_PKT_DATA_STEREO3D);
    if (!stereo) return std::nullopt;
    switch (stereo->type) {
        case AV_STEREO3D_2D: return Packing::Mono;
        case AV_STEREO3D_SIDEBYSIDE:
        case AV_STEREO3D_SIDEBYSIDE_QUINCUNX: return Packing::SideBySide;
        case AV_STEREO3D_TOPBOTTOM: return Packing::TopBottom;
        default: return std::nullopt;  // Alternate frames, lines or columns, which we cannot show.
    }
}

std::optional<Projection> DeclaredProjection(const AVStream& video) {
    const auto* mapping = SideData<AVSphericalMapping>(video, AV_PKT_DATA_SPHERICAL);
    if (!mapping) return std::nullopt;
    switch (mapping->projection) {
        case AV_SPHERICAL_CUBEMAP: return Projection::Cubemap;
        case AV_SPHERICAL_EQUIRECTANGULAR:
        case AV_SPHERICAL_EQUIRECTANGULAR_TILE: {
            // The bounds are the shares of the whole sphere's width, in units of 2^-32, that the picture leaves out.
            constexpr double Whole = 4294967296.0;
            // Bounds of 2^30 on both sides leave out a quarter each: the width is 0.5 and the
            // picture a dome. Without bounds it is 1, a sphere.
            const double width = 1 - (static_cast<double>(mapping->bound_left) + mapping->bound_right) / Whole;
            return width > 0.75 ? Projection::Sphere : Projection::Dome;
        }
    }
    return std::nullopt;
}

std::optional<Layout> DeclaredLayout(const AVStream& video) {
    const std::optional<Packing> packing = DeclaredPacking(video);
    const std::optional<Projection> projection = DeclaredProjection(video);
    if (!projection) {
        // One eye alone is what most files are, and says nothing of how the picture is drawn.
        if (!packing || packing == Packing::Mono) return std::nullopt;
        return Layout{.packing = *packing};
    }
    // A projection without a stereo mode, or with one that cannot be shown, is taken as mono.
    const Layout layout{*projection, packing.value_or(Packing::Mono)};
    if (layout.projection == Projection::Cubemap && layout.packing == Packing::TopBottom) return std::nullopt;
    return layout;
}

/// Decodes one stream, passing over damaged packets.
class FrameReader {
public:
    // The reader keeps references to the format context and to shouldStop, so both have to outlive
    // it.
    FrameReader(AVFormatContext& format, const AVStream& video, const std::function<bool()>& shouldStop)
        : _format(format), _stream(video.index), _shouldStop(shouldStop) {
        const AVCodec* decoder = avcodec_find_decoder(video.codecpar->codec_id);
        _codec.reset(avcodec_alloc_context3(decoder));
        if (!_codec || !_packet) throw std::bad_alloc();
        Check(avcodec_parameters_to_context(_codec.get(), video.codecpar), "reading the codec");
        _codec->max_pixels = MaxFramePixels;
        // With frame threads the decoder would hold back several frames before giving the first.
        _codec->thread_count = 1;
        // Frames that no other depends on are skipped, so decoding towards a position gets there
        // sooner.
        _codec->skip_frame = AVDISCARD_NONREF;
        _codec->skip_loop_filter = AVDISCARD_ALL;  // What it smooths is too small to see in a thumbnail.
        Check(avcodec_open2(_codec.get(), decoder, nullptr), "opening the decoder");
    }

    /// Null at the end of the file.
    DecodedFrame Next() {
        DecodedFrame frame(av_frame_alloc());
        if (!frame) throw std::bad_alloc();
        while (!_shouldStop()) {
            // Any failure to give a frame, be it want of input or damage, leads to another packet.
            // After the end this drains what the decoder still holds, and only then does null go
            // out. An interrupted read looks like the end to Feed, but the loop asks shouldStop
            // again before it could return null.
            if (avcodec_receive_frame(_codec.get(), frame.get()) == 0) return frame;
            if (_isAtEnd) return nullptr;
            Feed();
        }
        throw std::runtime_error("decoding: stopped");
    }

    /// False when the file cannot be sought, and reading goes on from where it was.
    bool Seek(std::int64_t time, int flags) {
        if (av_seek_frame(&_format, _stream, time, flags) < 0) return false;
        // Frames from the old position would otherwise come out first, and a decoder that was
        // drained to the end would take no more packets.
        avcodec_flush_buffers(_codec.get());
        _isAtEnd = false;
        return true;
    }

private:
    void Feed() {
        _isAtEnd = av_read_frame(&_format, _packet.get()) < 0;
        if (_isAtEnd) {
            avcodec_send_packet(_codec.get(), nullptr);
        } else if (_packet->stream_index == _stream) {
            // The result is ignored: a damaged packet is passed over, and the next one may decode.
            avcodec_send_packet(_codec.get(), _packet.get());
        }
        av_packet_unref(_packet.get());
    }

    AVFormatContext& _format;
    const int _stream;
    const std::function<bool()>& _shouldStop;
    Codec _codec;
    Packet _packet{av_packet_alloc()};
    bool _isAtEnd = false;
};

RgbImage ToRgb(const AVFrame& frame, ImageSize size) {
    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), size.width, size.height,
                       AV_PIX_FMT_RGB24, SWS_AREA | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
        sws_freeContext);
    if (!scaler) throw std::runtime_error("scaling: unknown pixel format");
    constexpr int Unchanged = 1 << 16;
    const int* coefficients = sws_getCoefficients(frame.colorspace);
    // Without these details the scaler would assume its default matrix and shift the colours of
    // other material. The output is full-range RGB; 1 << 16 is 1.0 in 16.16 fixed point, so
    // contrast and saturation stay as they are.
    sws_setColorspaceDetails(scaler.get(), coefficients, frame.color_range == AVCOL_RANGE_JPEG, coefficients, true, 0,
                             Unchanged, Unchanged);

    RgbImage image = RgbImage::OfSize(size);
    const std::size_t bytes = image.pixels.size();
    image.pixels.resize(bytes + AV_INPUT_BUFFER_PADDING_SIZE);  // The scaler's vector code may write past a row.
    const std::array<std::uint8_t*, 4> planes{image.pixels.data()};
    const std::array<int, 4> strides{static_cast<int>(image.RowBytes())};
    Check(sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes.data(), strides.data()),
          "scaling");
    image.pixels.resize(bytes);
    return image;
}

}  // namespace

void MediaFile::Close::operator()(AVFormatContext* format) const {
    avformat_close_input(&format);
}

MediaFile::MediaFile(const std::string& url, std::function<bool()> shouldStop) : _shouldStop(std::move(shouldStop)) {
    [[maybe_unused]] static const bool isQuiet = (av_log_set_level(AV_LOG_QUIET), true);
    Open(url);
    FindVideo();
    // Most containers say everything in their header. Analysing the others means decoding a part of them.
    const MediaInfo info = _video ? Info() : MediaInfo{};
    if (info.size.IsEmpty() || info.durationMs == 0 || info.frameRate == 0) {
        Check(avformat_find_stream_info(_format.get(), nullptr), "analysing");
        // Analysing can add streams or fill in their sizes, so the choice is made again.
        FindVideo();
    }
    // Only the size is indispensable; duration and frame rate may stay 0.
    if (!_video || Info().size.IsEmpty()) throw std::runtime_error("no video stream");
}

void MediaFile::FreeIo::operator()(AVIOContext* io) const {
    // libavformat may have put another buffer in place of the one it was given, so the current one
    // is freed here; avio_context_free does not do that itself.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

void MediaFile::EndStream::operator()(smb::SmbStream* stream) const {
    delete stream;
}

void MediaFile::OpenShared(const std::string& url) {
    constexpr int BufferBytes = 1 << 16;
    _stream.reset(smb::SmbStream::Open(url).release());
    if (!_stream) throw std::runtime_error("the share's file cannot be opened");
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
    if (!buffer) throw std::bad_alloc();
    const auto read = [](void* self, std::uint8_t* bytes, int count) -> int {
        auto& file = *static_cast<MediaFile*>(self);
        if (file._shouldStop()) return AVERROR_EXIT;
        const std::int64_t got = file._stream->Read(reinterpret_cast<char*>(bytes), count);
        return got > 0 ? static_cast<int>(got) : got == 0 ? AVERROR_EOF : AVERROR(EIO);
    };
    const auto seek = [](void* self, std::int64_t offset, int whence) -> std::int64_t {
        smb::SmbStream& stream = *static_cast<MediaFile*>(self)->_stream;
        // With AVSEEK_SIZE the call asks for the length and must not move. Otherwise avio_seek has
        // already worked out an absolute offset, so whence needs no further look.
        if (whence & AVSEEK_SIZE) return stream.Size();
        return stream.Seek(offset) ? offset : -1;
    };
    // The callbacks get this object's address, so it must stay where it is, which the deleted copy
    // operations see to. Until the context exists, the buffer has to be freed by hand.
    _io.reset(avio_alloc_context(buffer, BufferBytes, 0, this, read, nullptr, seek));
    if (!_io) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) throw std::bad_alloc();
    format->interrupt_callback = {[](void* self) -> int { return static_cast<MediaFile*>(self)->_shouldStop(); }, this};
    format->pb = _io.get();
    // Keeps avformat_close_input from closing _io, which has an owner of its own.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->format_probesize = FormatProbeBytes;
    // The address is reported as it was given; the format only names it.
    Check(avformat_open_input(&format, url.c_str(), nullptr, nullptr), "opening");
    // On failure avformat_open_input has freed the context itself, so it gets its owner only now.
    _format.reset(format);
}

void MediaFile::Open(const std::string& url) {
    if (url.starts_with("smb://")) return OpenShared(url);
    const bool isRemote = url.starts_with("http://") || url.starts_with("https://");
    std::error_code ignored;
    // Opening a pipe would block where the interrupt cannot reach.
    if (!isRemote && !std::filesystem::is_regular_file(url, ignored)) throw std::runtime_error("not a file");

    AVFormatContext* format = avformat_alloc_context();
    if (!format) throw std::bad_alloc();
    format->interrupt_callback = {[](void* self) -> int { return static_cast<MediaFile*>(self)->_shouldStop(); }, this};
    // The context frees this string, hence the copy. The list also binds whatever the file refers
    // to, such as a playlist's entries.
    format->protocol_whitelist = av_strdup(isRemote ? "http,https,tcp,tls" : "file");
    format->format_probesize = FormatProbeBytes;
    // The prefix keeps a name with a colon, such as 12:30.mp4, from being read as a protocol.
    Check(avformat_open_input(&format, (isRemote ? url : "file:" + url).c_str(), nullptr, nullptr), "opening");
    _format.reset(format);
}

void MediaFile::FindVideo() {
    const auto pixels = [](const AVStream* s) { return std::int64_t{s->codecpar->width} * s->codecpar->height; };
    _video = nullptr;
    for (AVStream* stream : std::span(_format->streams, _format->nb_streams)) {
        const bool isCoverArt = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || isCoverArt) continue;
        // The largest picture wins, and the first among equals. The product is 64 bits wide, as
        // that of two ints could overflow.
        if (!_video || pixels(stream) > pixels(_video)) _video = stream;
    }
}

MediaInfo MediaFile::Info() const {
    constexpr AVRational Milliseconds{1, 1000};
    MediaInfo info{.size = {_video->codecpar->width, _video->codecpar->height},
                   .rotation = Rotation(*_video),
                   .declaredLayout = DeclaredLayout(*_video)};
    // An unknown duration is AV_NOPTS_VALUE, which is negative, so it falls through to the longest
    // stream, of whatever kind. The container counts microseconds: 90,500,000 is 90,500 ms.
    if (_format->duration > 0) {
        info.durationMs = av_rescale_q(_format->duration, {1, AV_TIME_BASE}, Milliseconds);
    } else {
        for (const AVStream* stream : std::span(_format->streams, _format->nb_streams)) {
            if (stream->duration <= 0) continue;
            info.durationMs =
                std::max(info.durationMs, av_rescale_q(stream->duration, stream->time_base, Milliseconds));
        }
    }
    const AVRational rate = _video->avg_frame_rate.num > 0 ? _video->avg_frame_rate : _video->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) info.frameRate = static_cast<float>(av_q2d(rate));
    return info;
}

RgbImage MediaFile::Frame(double position, ImageSize size) {
    for (AVStream* stream : std::span(_format->streams, _format->nb_streams)) {
        // The demuxer may drop the packets of sound and subtitles instead of handing them to the
        // reader.
        if (stream != _video) stream->discard = AVDISCARD_ALL;
    }
    const std::int64_t start = _video->start_time == AV_NOPTS_VALUE ? 0 : _video->start_time;
    const std::int64_t duration = av_rescale_q(Info().durationMs, {1, 1000}, _video->time_base);
    const auto timeAt = [&](double share) {
        // Shares are rounded to thousandths, so in a two-hour film positions lie 7.2 s apart. The
        // clamp takes care of position - NearEnough below 0, and the sum saturates on an extreme
        // start time.
        return av_sat_add64(start, av_rescale(duration, std::lround(std::clamp(share, 0.0, 1.0) * 1000), 1000));
    };

    FrameReader reader(*_format, *_video, _shouldStop);
    // Aims for the key frame at or before the time. If the file cannot be sought, reading goes on
    // from its beginning anyway, and the second try below would gain nothing.
    const bool hasSought = reader.Seek(timeAt(position), AVSEEK_FLAG_BACKWARD);
    DecodedFrame frame = reader.Next();
    // A file that was cut short may have nothing at the position, and still have a beginning.
    if (!frame && hasSought && (reader.Seek(0, AVSEEK_FLAG_BYTE) || reader.Seek(start, AVSEEK_FLAG_BACKWARD))) {
        frame = reader.Next();
    }
    if (!frame) throw std::runtime_error("no frame could be decoded");

    const std::int64_t earliest = timeAt(position - NearEnough);
    // In a 600 s film, position 0.5 accepts any frame from 240 s on: a key frame at 250 s is kept,
    // while from one at 200 s decoding goes on. The budget ends that after 31 frames of 1920 x
    // 1080 or 8 of 3840 x 2160. A frame without a timestamp has the lowest value and counts as too
    // early.
    for (std::int64_t spent = 0; spent < DecodeBudget && frame->best_effort_timestamp < earliest;) {
        DecodedFrame next = reader.Next();
        if (!next) break;
        frame = std::move(next);
        spent += std::int64_t{frame->width} * frame->height;
    }
    return ToRgb(*frame, size);
}

}  // namespace platform
