/*
 * Forwards the player's public calls to the parts that do the work, all held in one Parts object.
 * Playback requests go to the Session, which queues them and runs them in order on its own thread;
 * Command, options and property reads go straight to mpv on the caller's thread and so can
 * overtake that queue. Sound, video and subtitle calls each go to their own part, and results come
 * back through the callbacks, which are made complete before any part sees them.
 */
#include "platform/native/player/NativePlayer.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/native/player/ArrivalRate.h"
#include "platform/native/player/Mpv.h"
#include "platform/native/player/Session.h"
#include "platform/native/player/sound/PcmDevice.h"
#include "platform/native/player/sound/SoundQueue.h"
#include "platform/native/player/subtitles/SubtitleOutput.h"
#include "platform/native/player/video/VideoOutput.h"

namespace platform {
namespace {

template <class Result, class... Arguments>
void FillIfEmpty(std::function<Result(Arguments...)>& callback) {
    if (!callback) callback = [](Arguments...) { return Result(); };
}

// The binding must name every member of PlayerCallbacks in declared order, so a new member stops
// this from compiling until it is added here. The generic lambda is needed because the callbacks
// differ in type.
PlayerCallbacks Complete(PlayerCallbacks callbacks) {
    auto& [integer, real, text, tracks, error, audio, latency] = callbacks;
    [](auto&... each) { (FillIfEmpty(each), ...); }(integer, real, text, tracks, error, audio, latency);
    return callbacks;
}

}  // namespace

/// Each part may use those above it until it is destroyed.
struct NativePlayer::Parts {
    explicit Parts(PlayerCallbacks given) : callbacks(Complete(std::move(given))) {}

    const PlayerCallbacks callbacks;
    SoundQueue sound{callbacks};
    PcmDevice device{sound};
    Mpv mpv;
    VideoOutput video{mpv, callbacks};
    SubtitleOutput subtitles;
    // Its thread starts in the constructor and uses mpv, video and subtitles, so it is declared
    // after them. It is then destroyed, and its thread joined, while they still exist.
    Session session{mpv, callbacks, video, subtitles};
    ArrivalRate arrival;
};

NativePlayer::NativePlayer(PlayerCallbacks callbacks) : _parts(std::make_unique<Parts>(std::move(callbacks))) {
    _parts->mpv.Set("audio-device", PcmDevice::MpvName);
}

// Defaulted here because unique_ptr can delete Parts only where that type is complete.
NativePlayer::~NativePlayer() = default;

void NativePlayer::LoadFile(const std::string& url, double start, ControlFlags flags) {
    _parts->session.Load(url, start, flags);
}

// Unlike a seek, this reaches mpv even when no file is loaded; each load then sets pause from its
// own flags.
void NativePlayer::CyclePause() {
    CommandAsync({"cycle", "pause"});
}

// The Session holds a seek back until a file that is still opening has loaded, and drops it when
// there is no file.
void NativePlayer::Seek(double seconds) {
    // A negative position would count from the end.
    CommandAsync({"seek", fmt::format("{:.3f}", std::max(seconds, 0.0)), "absolute"});
}

void NativePlayer::Stop() {
    _parts->video.Blank();  // At once, for a Draw that follows this call.
    // The Session blanks again when this request's turn comes, since requests queued earlier may
    // run in between.
    _parts->session.Stop();
}

void NativePlayer::CommandAsync(std::vector<std::string> command) {
    _parts->session.Command(std::move(command));
}

bool NativePlayer::Command(const std::vector<std::string>& command) {
    return !command.empty() && _parts->mpv.CommandAndWait(command);
}

bool NativePlayer::SetOptionString(const std::string& name, const std::string& value) {
    if (name == "include") return mpv_load_config_file(_parts->mpv.Handle(), value.c_str()) >= 0;
    if (name != "sub-font-config") return _parts->mpv.Set(name, value);
    _parts->subtitles.SetFontConfig(value);
    return true;
}

std::optional<std::int64_t> NativePlayer::GetPropertyInt(const std::string& name) const {
    if (name == "cache-speed") return _parts->arrival.Now(_parts->mpv);
    if (const auto whole = _parts->mpv.GetInt(name)) return whole;
    // Asked second, because a double cannot hold every integer beyond 2^53. Halves round away from
    // zero: 59.94 gives 60, and 2.5 gives 3.
    const auto real = _parts->mpv.GetDouble(name);
    return real ? std::optional<std::int64_t>(std::llround(*real)) : std::nullopt;
}

std::optional<std::string> NativePlayer::GetPropertyString(const std::string& name) const {
    return _parts->mpv.GetString(name);
}

HdrKind NativePlayer::GetHDRInfo() const {
    const auto curve = GetPropertyString("video-params/gamma");
    // An empty optional equals no string, so without a video the answer is None.
    return curve == "pq" ? HdrKind::Pq : curve == "hlg" ? HdrKind::Hlg : HdrKind::None;
}

void NativePlayer::AudioDeviceInit(int bufferFrames, int sampleRate) {
    _parts->sound.SetFormat(bufferFrames, sampleRate);
}

void NativePlayer::UpdateAudioSamplerate(int sampleRate) {
    if (_parts->sound.SampleRate() == sampleRate) return;
    // Stored before the reload is queued, so that the reopened output finds the new rate.
    _parts->sound.SetSampleRate(sampleRate);
    CommandAsync({"ao-reload"});
}

int NativePlayer::FillAudioArray(std::span<float> samples) {
    return _parts->sound.Pull(samples);
}

void NativePlayer::SetVolumeGain(int gain) {
    _parts->sound.SetGain(gain);
}

void NativePlayer::Init(Renderer renderer) {
    _parts->subtitles.Init();
    _parts->video.Init(renderer);
}

void NativePlayer::SetTexture(int width, int height) {
    _parts->video.SetSize({width, height});
}

bool NativePlayer::NeedsDraw() const {
    return _parts->video.NeedsDraw();
}

void NativePlayer::Draw() {
    _parts->video.Draw();
}

double NativePlayer::GetDisplayFPS() const {
    return _parts->video.FramesPerSecond();
}

std::int64_t NativePlayer::FramesDrawn() const {
    return _parts->video.FramesDrawn();
}

void NativePlayer::UpdateSampledTexture() {
    _parts->video.UpdateSample();
}

TextureFormatBitDepth NativePlayer::GetTextureBitDepth() const {
    return _parts->video.BitDepth();
}

void NativePlayer::SetGamaCorrect(bool isLinear) {
    _parts->video.SetLinear(isLinear);
}

void NativePlayer::SetLuminance(float luminance) {
    _parts->video.Adjust(&ColourAdjustment::luminance, luminance);
}

void NativePlayer::SetContrast(float contrast) {
    _parts->video.Adjust(&ColourAdjustment::contrast, contrast);
}

void NativePlayer::SetSaturation(float saturation) {
    _parts->video.Adjust(&ColourAdjustment::saturation, saturation);
}

void NativePlayer::ImageInit(std::shared_ptr<const RgbImage> picture) {
    _parts->video.SetPicture(std::move(picture));
}

void NativePlayer::ImageUninit() {
    _parts->video.SetPicture(nullptr);
}

bool NativePlayer::ImageNeedsDraw() const {
    return _parts->video.PictureNeedsDraw();
}

void NativePlayer::ImageDraw() {
    _parts->video.DrawPicture();
}

SubtitleKind NativePlayer::GetSubtitleAttr() {
    return _parts->subtitles.Refresh();
}

std::uint32_t NativePlayer::GetSubImgTextureID() const {
    return _parts->subtitles.TextureName();
}

SubtitleLayout NativePlayer::GetSubImgMsg() const {
    return _parts->subtitles.Layout();
}

void NativePlayer::ClearSubModeBuf() {
    _parts->subtitles.Repaint();
}

void NativePlayer::SetTextSubFontSize(int size) {
    _parts->subtitles.SetFontSize(size);
}

void NativePlayer::SetTextSubBackColor(std::string_view colour) {
    if (colour.starts_with('#')) colour.remove_prefix(1);
    std::uint32_t argb = 0;
    // "#80FF0000" gives 0x80FF0000, alpha first. On failure from_chars leaves argb at 0, fully
    // transparent, as for empty text or more than eight significant digits; six digits also give
    // alpha 0.
    std::from_chars(colour.data(), colour.data() + colour.size(), argb, 16);
    _parts->subtitles.SetBackColor(argb);
}

void NativePlayer::FullScreenSubImgModified(bool isFullScreenSBS, float modifiedHeightValue) {
    // Zero or less would give no usable ratio, so the last correction stays. Otherwise true with 1
    // gives 0.5, and false with 0.8 gives 1.25.
    if (modifiedHeightValue > 0)
        _parts->subtitles.SetShapeCorrection((isFullScreenSBS ? 0.5F : 1) / modifiedHeightValue);
}

}  // namespace platform
