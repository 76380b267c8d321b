// The player's life, its state and its controls.

#include "playback/player/VideoPlayerCtrl.h"

#include "foundation/ActionManager.h"
#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/records/QuillcastRecords.h"
#include "media/records/YoutubeRecords.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/system/SoundServer.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/PropertyCache.h"
#include "playback/player/Slideshow.h"
#include "playback/player/TrackLists.h"
#include "shell/InterfaceAnimation.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

// With nothing open, the query is logged as an error and its caller falls back to 0 or false.
bool CanAnswer(const MediaPtr& media, std::string_view query) {
    if (!media) LogHelper::Error("Get {} Failed", query);
    return media != nullptr;
}

}  // namespace

VideoPlayerCtrl::VideoPlayerCtrl()
    : _youtubeVideoPlayHandle(std::make_unique<Handle>()),
      _properties(std::make_unique<PropertyCache>()),
      _tracks(std::make_unique<TrackLists>()),
      _slideshow(std::make_unique<Slideshow>()) {}

// Defaulted here, where the includes make the types held by `unique_ptr` complete, as deleting
// them requires.
VideoPlayerCtrl::~VideoPlayerCtrl() = default;

// The order counts. `IssueRenderEvent` drops events while the handle is null, so the handle is
// fetched before INIT is issued. The sound exists before the callbacks are registered, since the
// native player's audio events end up in it.
void VideoPlayerCtrl::SingletonAwake() {
    ZorvixPlayerEventHandle = ZorvixGetRenderEventHandle();
    _sound = std::make_unique<PlayerSound>(*this);
    RegisterCallbacks();
    IssueRenderEvent(ZorvixPlayerEvent::INIT);

    _slideshow->duration = PlayerPrefsSetting::GetPicturesDuration();
    BlueToothAudioDelayTime = PlayerPrefsSetting::GetBlueToothAudioDelay();
    _currentVideoNextType = PlayerPrefsSetting::GetVideoNextType();
    _currentVideoLoopType = PlayerPrefsSetting::GetVideoLoopType();
    _priorityResoluionType = PlayerPrefsSetting::GetVideoResolutionType();
    Mixer::Shared().SetLevel(PlayerPrefsSetting::GetSystemVolume());
    AddHeadsetHandlers();
}

void VideoPlayerCtrl::SingletonDestroy() {
    QuitNativePlayer();
}

void VideoPlayerCtrl::OnApplicationQuit() {
    // Saved before the quit, while the native player is still running.
    if (const auto video = RecordCast<VideoFileInfo>(_currentMediaFileInfo)) SavePosition(*video);
    QuitNativePlayer();
}

/// The native player's threads call into this object, so they end before it does.
void VideoPlayerCtrl::QuitNativePlayer() {
    // Both the application's quit and the singleton's end come here. The exchange lets only the
    // first one through, so the library is stopped and quit once.
    if (std::exchange(_hasQuitNative, true)) return;
    _sound->AudioListenDestroy();  // The filter pulls from the native player on the audio thread.
    LogHelper::Info("VideoPlayerCtrl ZorvixPlayerStop");
    _isLoadAbandoned = true;
    ZorvixPlayerStop();
    LogHelper::Info("VideoPlayerCtrl ZorvixPlayerQuit");
    ZorvixPlayerQuit();
}

// Builds the null-terminated array that the C interface reads: {"ab-loop"} becomes that word and a
// null. The pointers borrow from `words` and hold only until this returns.
int VideoPlayerCtrl::DoMpvCommand(bool isAsync, const std::vector<std::string>& words) {
    std::vector<const char*> command;
    for (const std::string& word : words) command.push_back(word.c_str());
    command.push_back(nullptr);
    return isAsync ? ZorvixPlayerCommandAsync(command.data()) : ZorvixPlayerCommand(command.data());
}

int VideoPlayerCtrl::SetOptionString(const std::string& name, const std::string& value) {
    return ZorvixPlayerSetOptionString(name.c_str(), value.c_str());
}

void VideoPlayerCtrl::IssueRenderEvent(ZorvixPlayerEvent event) {
    // Without a handle the event is dropped, not kept for later.
    if (ZorvixPlayerEventHandle != nullptr) ZorvixPlayerEventHandle(static_cast<int>(event));
}

// The cast status is reported even with nothing open. Going back to the home interface stops
// whatever is not yet closed, and nothing else is updated in that frame.
void VideoPlayerCtrl::Update() {
    MediaRenderer::ReportStatus();
    if (!_currentMediaFileInfo) return;
    const InterfaceAnimation* interface = InterfaceAnimation::Singleton();
    const bool isClosed = _currentState == VideoplayerState::CLOSED;
    if (interface && interface->IsInHomeInterface() && !isClosed) return Stop();

    // A video is updated even in the closed state, a picture only outside it.
    if (!IsPictureOpen()) {
        UpdateVideo();
    } else if (!isClosed) {
        UpdatePicture();
    }
}

// Unwraps up to two layers: a PC record that holds a DLNA record that holds a YouTube one yields
// the YouTube one. A layer with nothing inside is itself the answer, so the result may differ in
// type and address from `_currentMediaFileInfo`, which `IsCurrent` compares.
MediaPtr VideoPlayerCtrl::GetCurrentPlayMediaFileInfo() const {
    MediaPtr media = _currentMediaFileInfo;
    const auto onPc = RecordCast<QuillcastVideoFileInfo>(media);
    if (onPc && onPc->DlnaVideoFileInfo) media = onPc->DlnaVideoFileInfo;
    const auto dlna = RecordCast<DLNAVideoFileInfo>(media);
    return dlna && dlna->youtubeVideoFileInfo ? dlna->youtubeVideoFileInfo : media;
}

void VideoPlayerCtrl::SetCurrentState(VideoplayerState state) {
    LogHelper::Info("VideoPlayerStateChangeFrom: {} to：{}", _currentState.load(), state);
    _currentState = state;
    if (UIThread* mainThread = UIThread::Singleton()) {
        // Reads the state when the main thread gets to it, not the one passed in. If PLAYING and
        // PAUSED are set before then, listeners hear PAUSED twice. Setting the same state again
        // raises the event again.
        mainThread->Enqueue([this] { ActionManager::OnVideoplayerStateChanged.Raise(_currentState); });
    }
}

bool VideoPlayerCtrl::IsCurrent(const std::string& address) const {
    return _currentMediaFileInfo && _currentMediaFileInfo->PathOrUrl == address;
}

bool VideoPlayerCtrl::IsPictureOpen() const {
    return _currentMediaFileInfo && _currentMediaFileInfo->Is<PictureFileInfo>();
}

bool VideoPlayerCtrl::IsPlayingOrPaused() const {
    return _currentState == VideoplayerState::PLAYING || _currentState == VideoplayerState::PAUSED;
}

std::int64_t VideoPlayerCtrl::Duration() const {
    if (!CanAnswer(_currentMediaFileInfo, "Duration")) return 0;
    // A video's length reads as 0 until the native player has reported it.
    return IsPictureOpen() ? _slideshow->duration : _properties->GetProperty("duration");
}

double VideoPlayerCtrl::CurrentPosition() const {
    if (!CanAnswer(_currentMediaFileInfo, "CurrentPosition")) return 0;
    if (!IsPictureOpen()) return CurrentPositionDouble();
    // The slideshow's clock runs on past the end, so the position is capped: 12 s into a 10 s
    // picture gives 10. `IsAtEnd` goes by the uncapped one.
    return static_cast<double>(std::min<std::int64_t>(_slideshow->Position(), _slideshow->duration));
}

bool VideoPlayerCtrl::IsEOF() const {
    if (!CanAnswer(_currentMediaFileInfo, "EOF")) return false;
    return IsPictureOpen() ? _slideshow->IsAtEnd() : _properties->GetProperty("eof-reached") != 0;
}

bool VideoPlayerCtrl::IsPaused() const {
    if (!CanAnswer(_currentMediaFileInfo, "IsPaused")) return false;
    // For a picture this is the user's wish, which may be set before the clock follows it.
    return IsPictureOpen() ? _slideshow->isPaused : _properties->GetProperty("pause") == 1;
}

// Taken from the reported values, without a call into the native player, and 0 until the first
// report.
int VideoPlayerCtrl::Width() const {
    return static_cast<int>(_properties->GetProperty("width"));
}

int VideoPlayerCtrl::Height() const {
    return static_cast<int>(_properties->GetProperty("height"));
}

double VideoPlayerCtrl::CurrentPositionDouble() const {
    return _properties->GetPropertyOnDouble("time-pos");
}

double VideoPlayerCtrl::CacheDuration() const {
    return _properties->GetPropertyOnDouble("demuxer-cache-duration");
}

// Asked of the native player at each call, unlike the cached values above.
std::int64_t VideoPlayerCtrl::CacheSpeed() const {
    return GetPropertyInt("cache-speed");
}

int VideoPlayerCtrl::FrameRate() const {
    // Asked for as a whole number, so a rate such as 23.976 loses its fraction.
    return static_cast<int>(GetPropertyInt("container-fps"));
}

int VideoPlayerCtrl::GetHDRInfo() const {
    return ZorvixPlayerGetHDRInfo();
}

// A failed query gives 0, which a caller can't tell from a property that really is 0.
std::int64_t VideoPlayerCtrl::GetPropertyInt(const std::string& name) {
    std::int64_t value = 0;
    return ZorvixPlayerGetProperty(name.c_str(), static_cast<int>(PropertyFormat::Int64), &value) == 0 ? value : 0;
}

std::int64_t VideoPlayerCtrl::GetPropertyIntAsyncEx(const std::string& name) {
    std::int64_t value = 0;
    const int result = ZorvixPlayerGetPropertyAsyncEx(name.c_str(), static_cast<int>(PropertyFormat::Int64), &value);
    return result == 0 ? value : 0;
}

std::string VideoPlayerCtrl::GetPropertyString(const std::string& name) {
    const char* text = nullptr;
    const int result =
        ZorvixPlayerGetProperty(name.c_str(), static_cast<int>(PropertyFormat::Text), static_cast<void*>(&text));
    // Copied into a string before returning. A failure and a null text both read as empty.
    return result == 0 && text != nullptr ? text : "";
}

// For a picture only the wish is set: PLAYING makes it paused, PAUSED makes it run, and other
// states leave it alone. For a video the native player toggles, and the state isn't set here, so
// the event sent is named by the state before the toggle.
void VideoPlayerCtrl::PlayPause() {
    const bool isPlaying = _currentState == VideoplayerState::PLAYING;
    if (IsPictureOpen()) {
        if (IsPlayingOrPaused()) _slideshow->isPaused = isPlaying;
    } else if (_currentMediaFileInfo) {
        ZorvixPlayerCyclePause();
        ZorvixEventTrackManager::UploadEventWithoutValue(isPlaying ? "pause_video" : "play_video_after_pause");
    }
}

void VideoPlayerCtrl::Seek(double seconds) {
    LogHelper::Info("VideoPlayerCtrl Seek, Pos: {}", seconds);
    if (IsPictureOpen()) {
        // A negative target, as from stepping back near the start, becomes 0.
        _slideshow->Seek(std::max(seconds, 0.0));
    } else if (_currentMediaFileInfo) {
        // Noted before the seek, because the audio reset that follows it comes on another thread
        // and reads the flag. A jump to the very start, such as a replay, isn't noted and so can't
        // bring on the mute.
        if (seconds > 0.1) _sound->NoteSeek();
        ZorvixPlayerSeek(seconds);
    }
}

void VideoPlayerCtrl::ABLoop() {
    DoMpvCommand(true, {"ab-loop"});
}

void VideoPlayerCtrl::SetPlaybackSpeed(int index) {
    // Set before the index is stored and raised, so listeners find the new speed already
    // requested.
    SetOptionString("speed", fmt::to_string(ConstValue::VideoPlaybackSpeedDic.at(index)));
    _currentVideoPlaybackSpeedIndex = index;
    OnVideoPlaybackSpeedChanged.Raise(index);
}

void VideoPlayerCtrl::SetCurrentVideoLoopType(VideoLoopType type) {
    // The exchange yields the old value, so the preference is written only on a real change.
    if (std::exchange(_currentVideoLoopType, type) != type) PlayerPrefsSetting::SetVideoLoopType(type);
}

void VideoPlayerCtrl::SetCurrentVideoNextType(VideoNextType type) {
    // An unchanged choice ends here, without writing the preference or working out the current
    // index again.
    if (std::exchange(_currentVideoNextType, type) == type) return;
    PlayerPrefsSetting::SetVideoNextType(type);
    VideoFileManager::Singleton()->CalCurrentVideoIndex();
}

int VideoPlayerCtrl::GetAndroidVolume() const {
    return Mixer::Shared().Level();
}

void VideoPlayerCtrl::SetAndroidVolume(int volume) {
    Mixer::Shared().SetLevel(volume);
    // Saves the level read back from the mixer, not the one asked for, so the preference holds
    // what is in force even if the mixer limits it.
    PlayerPrefsSetting::SetSystemVolume(GetAndroidVolume());
    ZorvixEventTrackManager::UploadEventWithoutValue("volume_change");
}

void VideoPlayerCtrl::SetVideoVolumeGain(int gain) {
    ZorvixSetVolumeGain(gain);
}

}  // namespace RidizuZO
