#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/player/PlayerTypes.h"

namespace platform {

struct RgbImage;

/// The media player: it decodes one file at a time into a video texture, a subtitle texture and samples that the app
/// pulls. It is an adapter over libmpv, whose option, property and command names it takes.
///
/// There is one at a time. The calls under "Pictures" and "Subtitles", and the destructor, are for the thread that
/// holds the GL context, whose state they leave as they found it; the rest are for any thread. None waits for a file.
class NativePlayer {
public:
    enum class Renderer {
        Auto,      ///< Software where GL is itself software, since mpv's shaders are then four times slower.
        OpenGl,    ///< With hardware decoding, and tone mapping for HDR.
        Software,  ///< Converts frames on a thread of its own, and uploads them.
    };

    /// Throws std::runtime_error when libmpv does not start.
    explicit NativePlayer(PlayerCallbacks callbacks);
    ~NativePlayer();

    // ---- Playback. These take effect in the order of the calls, and their outcome arrives as reports. ----

    /// Stops the file before it, if any, and plays this one from `start` seconds.
    void LoadFile(const std::string& url, double start = 0, ControlFlags flags = ControlFlags::NONE);
    void CyclePause();
    void Seek(double seconds);

    /// Reports nothing when there is no file. The picture goes black; A-B loop points stay.
    void Stop();

    /// "sub-add" and "audio-add" wait for the file that is loading, and are dropped when there is none.
    void CommandAsync(std::vector<std::string> command);

    /// Runs at once, and waits for it. False when mpv refuses it or it fails.
    bool Command(const std::vector<std::string>& command);

    // ---- Options and properties ----

    /// Besides mpv's names it knows "include" and "sub-font-config", which both name a configuration file.
    /// False when the name or the value is refused.
    bool SetOptionString(const std::string& name, const std::string& value);

    std::optional<std::int64_t> GetPropertyInt(const std::string& name) const;
    std::optional<std::string> GetPropertyString(const std::string& name) const;
    HdrKind GetHDRInfo() const;

    // ---- Sound. The pull is the clock: a file with sound advances only as its samples are taken. ----

    /// How the app pulls: stereo floats, so many frames at a time. It holds from the next file on.
    void AudioDeviceInit(int bufferFrames, int sampleRate);

    /// Changes the rate for the file that is playing too.
    void UpdateAudioSamplerate(int sampleRate);

    /// Writes interleaved stereo and returns how many frames. The rest of `samples` is left alone.
    int FillAudioArray(std::span<float> samples);

    /// 0 plays the sound as it is, and every 50 add as much again. Peaks are rounded off, not cut.
    void SetVolumeGain(int gain);

    // ---- Pictures. The texture has its bottom row first. ----

    /// Makes the textures and reports them. Comes before the first load.
    void Init(Renderer renderer = Renderer::Auto);

    /// Any thread. The size that frames are drawn at; there are none before it is given.
    void SetTexture(int width, int height);

    bool NeedsDraw() const;
    void Draw();

    /// Frames that reached the texture in the last second.
    double GetDisplayFPS() const;

    /// Frames that have reached the texture since Init.
    std::int64_t FramesDrawn() const;

    TextureFormatBitDepth GetTextureBitDepth() const;

    /// Brings the sampled texture, the picture at 64 by 64 with its mipmaps, up to what the video texture shows. It is
    /// kept up to date only by this call, since shrinking each frame would cost a player whose app never looks.
    void UpdateSampledTexture();

    /// When on, sampling the texture gives linear light; when off, the values of the file.
    void SetGamaCorrect(bool isLinear);

    /// A factor: 1 changes nothing.
    void SetLuminance(float luminance);

    /// For both, 0 changes nothing, -1 takes it all away and 1 doubles it.
    void SetContrast(float contrast);
    void SetSaturation(float saturation);

    /// Shows a still picture (top row first) in the video texture, so the app needs no texture of its own for it.
    /// A large one arrives over several calls of ImageDraw, none of which holds up a frame for long.
    void ImageInit(std::shared_ptr<const RgbImage> picture);
    void ImageUninit();
    bool ImageNeedsDraw() const;
    void ImageDraw();

    // ---- Subtitles. They are never drawn into the video. ----

    /// Brings the subtitle texture up to date, and says what it holds.
    SubtitleKind GetSubtitleAttr();

    /// A GL texture name, from Init on.
    std::uint32_t GetSubImgTextureID() const;

    /// As of the last GetSubtitleAttr.
    SubtitleLayout GetSubImgMsg() const;

    /// Takes the subtitle away, and draws it afresh if one is still due.
    void ClearSubModeBuf();

    /// Text takes the same share of the frame at any size, for the app to show at size / 10 of that. The size sets
    /// the frame's resolution, so that enlarged text stays sharp. It starts at 9.
    void SetTextSubFontSize(int size);

    /// "#AARRGGBB": the box behind text. Without one, text has an outline.
    void SetTextSubBackColor(std::string_view colour);

    /// Corrects the shape of the frame that text is laid out on: halves its width, and scales its height.
    void FullScreenSubImgModified(bool isFullScreenSBS, float modifiedHeightValue);

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace platform
