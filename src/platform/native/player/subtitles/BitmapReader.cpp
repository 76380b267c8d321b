/*
 * Reads subtitle packets on a thread of its own and turns them into pictures with a start and an
 * end. Run waits until there is a seek to do or too little is read ahead, has Source read one
 * packet without the lock, and hands a finished cue to Add. SetPosition drops cues that are over
 * and asks for a seek after a jump, while Current looks only at the front of the queue. The queue
 * keeps the order of reading, and _lock guards it along with the position.
 */
#include "platform/native/player/subtitles/BitmapReader.h"

#include <algorithm>
#include <limits>
#include <span>

#include "platform/core/Console.h"
#include "platform/native/player/Ffmpeg.h"

namespace platform {
namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr double SecondsAhead = 5;
constexpr double LongestCue = 15;  // How far before a seek's target a cue may have begun.
constexpr std::size_t MaxCues = 16;
constexpr int MaxFrameSide = 4096;

std::shared_ptr<const SubtitleImage> Compose(std::span<AVSubtitleRect* const> shapes, ImageSize frame) {
    const auto isDrawable = [](const AVSubtitleRect* shape) {
        // Shapes outside these limits are dropped whole. The frame and the band are sized from
        // those that remain, which keeps At within the image.
        return shape->type == SUBTITLE_BITMAP && shape->w > 0 && shape->h > 0 && shape->x >= 0 && shape->y >= 0 &&
               shape->x + shape->w <= MaxFrameSide && shape->y + shape->h <= MaxFrameSide;
    };
    std::vector<const AVSubtitleRect*> drawable;
    std::ranges::copy_if(shapes, std::back_inserter(drawable), isDrawable);
    if (drawable.empty()) return nullptr;

    int top = MaxFrameSide;
    int bottom = 0;
    frame = {std::min(frame.width, MaxFrameSide), std::min(frame.height, MaxFrameSide)};
    for (const AVSubtitleRect* shape : drawable) {
        top = std::min(top, shape->y);
        bottom = std::max(bottom, shape->y + shape->h);
        // A video that was cropped or shrunk often keeps the subtitles of the larger one.
        frame = {std::max(frame.width, shape->x + shape->w), std::max(frame.height, bottom)};
    }

    auto image = std::make_shared<SubtitleImage>(SubtitleKind::Picture, frame, top, bottom);
    for (const AVSubtitleRect* shape : drawable) {
        // Entries that the shape doesn't define stay clear, and the array has one for each value
        // an index byte can take.
        std::array<SubtitleImage::Pixel, AVPALETTE_COUNT> palette{};
        for (int i = 0; i < std::min(shape->nb_colors, AVPALETTE_COUNT); ++i) {
            const std::uint8_t* bgra = shape->data[1] + std::ptrdiff_t{4} * i;
            if (bgra[3] != 0) palette[i] = {bgra[2], bgra[1], bgra[0], bgra[3]};
        }
        for (int y = 0; y < shape->h; ++y) {
            const std::uint8_t* row = shape->data[0] + std::ptrdiff_t{y} * shape->linesize[0];
            for (int x = 0; x < shape->w; ++x) image->At(shape->x + x, shape->y + y) = palette[row[x]];
        }
    }
    return image;
}

}  // namespace

/// The demuxer and the decoder. Times are those of playback.
class BitmapReader::Source {
public:
    Source(const std::string& url, const Track& track, ImageSize video, const std::stop_token& stop)
        : _isCancelled([stop] { return stop.stop_requested(); }),
          _input(ffmpeg::OpenInput(url, _isCancelled)),
          _video(video) {
        if (!_input || avformat_find_stream_info(_input.get(), nullptr) < 0) return;
        const std::span streams(_input->streams, _input->nb_streams);
        // The cast turns a negative index into a huge one, so that is refused here too. Each early
        // return leaves _decoder null, which IsOpen reports.
        if (static_cast<std::size_t>(track.streamIndex) >= streams.size()) return;
        _stream = streams[track.streamIndex];
        if (_stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) return;

        // The video's key frames tell how far we have read where cues are minutes apart.
        for (AVStream* stream : streams) {
            const bool isVideo = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
            if (stream != _stream) stream->discard = isVideo ? AVDISCARD_NONKEY : AVDISCARD_ALL;
        }
        // With a start time of 1.4 s, a packet stamped 11.4 s counts as 10 s of playback. An
        // external file keeps its own times.
        if (!track.external && _input->start_time != AV_NOPTS_VALUE) _origin = Seconds(_input->start_time);
        OpenDecoder();
    }

    bool IsOpen() const { return _decoder && _packet; }

    /// How far the file has been read.
    double Time() const { return _time; }

    /// Goes to that time or an earlier one. False when the file has to be opened anew, and read from its start.
    bool Seek(double seconds) {
        const auto target = static_cast<std::int64_t>((seconds + _origin) * AV_TIME_BASE);
        // No seek is made to the start: a source that has yet to read a timestamp is taken as
        // being there, and any other is replaced by Run.
        if (seconds <= 0) return _time == -Never;
        // The target is also the upper limit, so the seek can't land after it and skip a cue.
        if (avformat_seek_file(_input.get(), -1, INT64_MIN, target, target, 0) < 0) return false;
        avcodec_flush_buffers(_decoder.get());
        _time = -Never;
        return true;
    }

    /// Reads one packet, which may complete a cue.
    std::optional<Cue> Step() {
        av_packet_unref(_packet.get());
        if (av_read_frame(_input.get(), _packet.get()) < 0) {
            // The end of the file or a failed read counts as infinitely far ahead, so Run sleeps
            // until the next seek.
            _time = Never;
            return std::nullopt;
        }
        const AVStream* stream = _input->streams[_packet->stream_index];
        if (_packet->pts != AV_NOPTS_VALUE) {
            _time = static_cast<double>(_packet->pts) * av_q2d(stream->time_base) - _origin;
        }
        return stream == _stream ? Decode() : std::nullopt;
    }

private:
    static double Seconds(std::int64_t time) { return static_cast<double>(time) / AV_TIME_BASE; }

    void OpenDecoder() {
        const AVCodec* codec = avcodec_find_decoder(_stream->codecpar->codec_id);
        ffmpeg::Decoder decoder(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
        if (!decoder || avcodec_parameters_to_context(decoder.get(), _stream->codecpar) < 0) return;
        // Lets the decoder convert packet times into the AV_TIME_BASE units that Decode expects in
        // subtitle.pts.
        decoder->pkt_timebase = _stream->time_base;
        if (avcodec_open2(decoder.get(), codec, nullptr) >= 0) _decoder = std::move(decoder);
    }

    std::optional<Cue> Decode() {
        AVSubtitle subtitle{};
        int isComplete = 0;
        if (avcodec_decode_subtitle2(_decoder.get(), &subtitle, &isComplete, _packet.get()) < 0 || isComplete == 0) {
            return std::nullopt;
        }
        const std::unique_ptr<AVSubtitle, decltype(&avsubtitle_free)> cleanUp(&subtitle, avsubtitle_free);

        const double time = subtitle.pts != AV_NOPTS_VALUE ? Seconds(subtitle.pts) - _origin : _time;
        // An end that isn't after the start, or is the largest value, counts as none, and the cue
        // lasts until Add cuts it short. At 10 s, a display time from 0 to 2500 ms gives a cue
        // from 10 to 12.5.
        const bool hasEnd = subtitle.end_display_time > subtitle.start_display_time &&
                            subtitle.end_display_time != std::numeric_limits<std::uint32_t>::max();
        const ImageSize own{_decoder->width, _decoder->height};
        return Cue{time + subtitle.start_display_time / 1000.0,
                   hasEnd ? time + subtitle.end_display_time / 1000.0 : Never,
                   Compose({subtitle.rects, subtitle.num_rects}, own.IsEmpty() ? _video : own)};
    }

    const std::function<bool()> _isCancelled;
    const ffmpeg::Input _input;
    const ffmpeg::Packet _packet{av_packet_alloc()};
    const ImageSize _video;
    ffmpeg::Decoder _decoder;
    AVStream* _stream = nullptr;
    double _origin = 0;
    double _time = -Never;
};

bool BitmapReader::Reads(const Track& track) {
    const AVCodecDescriptor* codec = avcodec_descriptor_get_by_name(track.codec.c_str());
    return codec != nullptr && (codec->props & AV_CODEC_PROP_BITMAP_SUB) != 0;
}

// The thread works on copies of the URL and the track, as it outlives the arguments. It is the
// last member, so it starts once the others exist, and is stopped and joined before they go.
BitmapReader::BitmapReader(const std::string& videoUrl, const Track& track, ImageSize video, double position)
    : _position(position), _thread([=, this](const std::stop_token& stop) {
          const std::string& url = track.external ? track.external_filename : videoUrl;
          console::Guard([&] { Run([&] { return std::make_unique<Source>(url, track, video, stop); }, stop); });
      }) {}

void BitmapReader::SetPosition(double seconds) {
    constexpr double Jitter = 0.1;
    const std::scoped_lock lock(_lock);
    const double step = seconds - std::exchange(_position, seconds);
    // Going from 100 to 116 seeks, as does going back by more than 0.1 s; 110 is reached by simply
    // reading on.
    if (step < -Jitter || step > LongestCue) {
        _mustSeek = true;
        _cues.clear();
    }
    DropPast();
    _wake.notify_one();
}

std::shared_ptr<const SubtitleImage> BitmapReader::Current() const {
    const std::scoped_lock lock(_lock);
    return !_cues.empty() && _cues.front().start <= _position ? _cues.front().image : nullptr;
}

void BitmapReader::Run(const std::function<std::unique_ptr<Source>()>& open, const std::stop_token& stop) {
    std::unique_ptr<Source> source = open();
    const auto hasWork = [&] {
        return _mustSeek || (source->Time() < _position + SecondsAhead && _cues.size() < MaxCues);
    };
    std::unique_lock lock(_lock);
    while (source->IsOpen() && _wake.wait(lock, stop, hasWork) && !stop.stop_requested()) {
        const bool seeks = std::exchange(_mustSeek, false);
        const double position = _position;
        lock.unlock();
        // Starting early finds a cue that is already on show at the target. After a new open,
        // everything from the start is read again, and Add drops the cues that are over.
        if (seeks && !source->Seek(position - LongestCue)) source = open();
        std::optional<Cue> cue = source->IsOpen() ? source->Step() : std::nullopt;
        lock.lock();
        // After a jump during the read, this cue belongs to the old place and is thrown away.
        if (cue && !_mustSeek) Add(std::move(*cue));
    }
}

void BitmapReader::Add(Cue cue) {
    // A new cue ends the one before. If one from 10 s without an end is followed by an imageless
    // one at 14 s, the first ends at 14 and the second isn't queued.
    if (!_cues.empty()) _cues.back().end = std::min(_cues.back().end, cue.start);
    if (cue.image) _cues.push_back(std::move(cue));
    DropPast();
}

void BitmapReader::DropPast() {
    while (!_cues.empty() && _cues.front().end <= _position) _cues.pop_front();
}

}  // namespace platform
