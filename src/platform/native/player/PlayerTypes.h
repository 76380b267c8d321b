#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

/// How a file is to be loaded. Bits.
/// OUTSIDE_ONLY: the address came from another machine, and neither it nor anything it leads to (a redirect, an
/// entry of a list) may reach this one.
/// LOOPBACK_ONLY: the stream is sent from this machine, on loopback, and what the player listens on for it is bound
/// there, out of the network's reach.
enum class ControlFlags { NONE = 0, DISABLE_HWDEC = 1, PAUSE = 2, OUTSIDE_ONLY = 4, LOOPBACK_ONLY = 8 };

enum class TextureFormatBitDepth { Texture2D_RGBA_8_Bit, Texture2D_RGBA_10_Bit, Texture2D_RGBA_16_Bit };

/// A decoder gave up on a file that had begun to play.
enum class MpvPlayErrorEvent { None, AudioError, VideoError };

/// The values of the report "eof-reached".
enum class FileEnd { Playing = 0, Ended = 1, Stopped = 3, Failed = 5 };

enum class HdrKind { None, Pq, Hlg };

/// What the app asks of the player on the thread that holds the GL context, through ZorvixGetRenderEventHandle.
enum class ZorvixPlayerEvent {
    INIT = 0,  ///< Makes the textures and reports them.
    PLAY = 1,
    DRAW = 2,  ///< Draws the waiting video frame, or black after a stop.
    QUIT = 3,
    IMAGE_DRAW = 4,  ///< Goes on drawing the still picture, or clears it once it is taken away.
};

enum class ZorvixPlayerAudioEvent {
    AUDIO_HOOK_INIT = 0,  ///< Stereo sound begins: pull it with FillAudioArray.
    AUDIO_HOOK_START = 1,
    AUDIO_HOOK_PLAY = 2,
    AUDIO_HOOK_STOP = 3,
    AUDIO_HOOK_RESET = 4,    ///< What was waiting to be pulled has been dropped, as after a seek.
    AUDIO_HOOK_QUIT = 5,     ///< There is no more to pull.
    SPATIAL_HOOK_INIT = 11,  ///< Ambisonic sound begins, and will be pushed.
    SPATIAL_HOOK_PLAY = 12,  ///< Here are samples. Those that the app refuses are offered again.
    SPATIAL_HOOK_STOP = 13,
    SPATIAL_HOOK_QUIT = 14,
};

/// The ids of the track callback that carry no track: those from 0 up carry one each.
enum LoadTracks_ID { LoadTracks_Clear = -1, LoadTracks_Finished = -2 };

/// How ZorvixPlayerGetProperty hands a value out.
enum class PropertyFormat {
    Text = 1,   ///< A pointer to text that the player keeps.
    Int64 = 4,  ///< The number itself.
};

/// The sample format of ZorvixAudioDeviceInit: interleaved 32-bit floats.
constexpr int FloatSampleFormat = 5;

/// What comes with a ZorvixPlayerAudioEvent.
struct AudioHookData {
    std::span<const std::int16_t> samples;  ///< SPATIAL_HOOK_PLAY only; interleaved.
    int samplesCount = 0;                   ///< The frames of one pull, or the size of `samples`.
    int channelCount = 0;
    int frequency = 0;
};

/// One stream of the file, or of a file that was added to it. Numbers that are not known are 0.
struct Track {
    int id = 0;        ///< Counted from 1 within each type.
    std::string type;  ///< "audio", "video" or "sub".
    bool is_default = false;
    std::string title;
    std::string lang;
    std::string codec;
    bool external = false;
    std::string external_filename;
    int demux_channel_count = 0;
    int demux_samplerate = 0;
    int demux_bitrate = 0;
    int streamIndex = -1;  ///< Its place among all the streams of its file.
    int rotation = 0;      ///< The degrees, clockwise, by which a video must be turned to stand upright.

    bool operator==(const Track&) const = default;
};

/// What the subtitle texture holds, and whether that is news.
enum class SubtitleKind {
    None,       ///< Nothing is to be shown.
    Picture,    ///< A new bitmap of the file, in sRGB.
    Text,       ///< Newly drawn text, in linear colour.
    Unchanged,  ///< The same as at the last call.
};

/// The subtitle texture is a band across a frame, with its top row first and its alpha not multiplied in.
struct SubtitleLayout {
    int videoW = 0;  ///< The frame. It has the shape of the screen, but a resolution of its own.
    int videoH = 0;
    int originSubH = 0;  ///< The band's height.
    int posY = 0;        ///< The band's top edge, down from the frame's.
};

/// How the player reports. The calls come on its own threads, several at once, and never under a lock, so they may
/// call back in. Any of them may be left empty.
struct PlayerCallbacks {
    /// "texture" and "texture-sampled": a GL texture name, which replaces the last at once. On the GL thread, in Init
    /// and whenever the size or the bit depth changes.
    /// "eof-reached": a FileEnd. Playing once a file is loaded, then exactly one of the others for each LoadFile, in
    /// the order of the loads; a file that fails or is stopped early has only its end.
    /// "width", "height", "duration" (whole seconds), "pause" and "track-list/count": between a load and its end.
    std::function<void(const std::string& name, std::int64_t value)> setProperty;

    /// "time-pos" and "demuxer-cache-duration", in seconds, between a load and its end.
    std::function<void(const std::string& name, double value)> setPropertyOnDouble;

    /// The words of the current text subtitle, or none.
    std::function<void(const std::string& text)> setSubtitleText;

    /// All the tracks, whenever the set changes.
    std::function<void(std::span<const Track> tracks)> loadTracks;

    std::function<void(MpvPlayErrorEvent error)> setVideoError;

    /// Answers whether it took the samples.
    std::function<bool(ZorvixPlayerAudioEvent state, const AudioHookData& data)> audioUpdate;

    /// The milliseconds until a sample that is pushed now is heard.
    std::function<double()> spatialLatency;
};

}  // namespace platform
