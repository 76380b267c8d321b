// Opening, reopening and closing a video.

#include "playback/player/VideoPlayerCtrl.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/records/Records.h"
#include "pcserver/PcServerRecords.h"
#include "platform/headset/Headset.h"
#include "playback/environment/SceneManager.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/PlayerSurroundings.h"
#include "playback/player/PropertyCache.h"
#include "playback/player/TrackLists.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/MultiPlayerManager.h"
#include "shares/NetworkManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

/// A play address with a login in it is logged without the login.
std::string Loggable(const std::string& url) {
    // An address that does not parse, or that carries no login, comes back unchanged.
    const auto address = ShareAddress::Parse(url);
    return address && address->credentials ? address->WithoutCredentials() : url;
}

using namespace PlayerSurroundings;

// The setting is an index into the supported rates, with 0 standing for the highest. With three
// rates, 2 picks rates[2], while a stored 5 falls through to the maximum and is reset to 0, so
// that the setting matches what runs.
void ApplyRefreshRate() {
    const std::vector<float> rates = HelperScript::GetSupportFrameRate();
    const int chosen = PlayerPrefsSetting::GetDisplayFrequency();
    if (chosen > 0 && chosen < std::ssize(rates)) return HelperScript::SetAppFrameRate(rates[chosen]);
    HelperScript::SetMaxFrameRate();
    if (chosen != 0) PlayerPrefsSetting::SetDisplayFrequency(0);
}

int StoredGain() {
    return PlayerPrefsSetting::GetVolumeExceedOperate() ? VideoPlayerCtrl::BoostGain : 0;
}

// Apart from Auto, the setting's enum value is itself the number of connections. Auto gives 1 for
// an https address and 3 for anything else.
int HttpConnections(std::string_view url) {
    const HttpMaxConn chosen = PlayerPrefsSetting::GetHttpMaxConnLevel();
    if (chosen != HttpMaxConn::Auto) return static_cast<int>(chosen);
    return url.starts_with("https://") ? 1 : 3;
}

/// Anyone on the network may cast, and the native player would as readily open a local file or a device.
bool IsRefusedCast(const MediaFileInfo& media) {
    const std::string address = strings::ToLower(media.GetPlayUrl());
    const auto hasScheme = [&](std::string_view scheme) { return address.starts_with(scheme); };
    return media.Is<DlnaCastVideoFileInfo>() &&
           std::ranges::none_of(std::array{"http://", "https://", "rtsp://"}, hasScheme);
}

// Tells SaveVideoFile whether the list on show is a network folder to be refreshed. The YouTube
// channels and a Quillcast device share that view type but are left out; without a NetworkManager
// the answer is still true.
bool ShowsNetworkFolder() {
    const auto* channels = ChannelScrollViewManager::Singleton();
    const auto* views = ScrollViewManager::Singleton();
    if (!channels || !views || views->CurScrollViewType() != ScrollViewType::NetworkDirectory) return false;
    const ChannelType channel = channels->CurChannelType();
    if (channel == ChannelType::Youtube || channel == ChannelType::YouTubeSubscription ||
        channel == ChannelType::YouTubeYou) {
        return false;
    }
    const auto* network = NetworkManager::Singleton();
    return !network || !RecordCast<QuillcastDeviceInfo>(network->CurDeviceInfo());
}

}  // namespace

void VideoPlayerCtrl::Load(MediaPtr info) {
    ShowSpinner(true);
    ApplyRefreshRate();
    _startTimeStamp = Clock::Now();
    // Copied now, because the user may browse to another list while this medium plays.
    CurrentPlayingMediaScrollViewType = CurrentScrollViewType;

    if (const auto video = RecordCast<VideoFileInfo>(info)) {
        LoadVideo(video);
    } else if (auto picture = RecordCast<PictureFileInfo>(info)) {
        // Pictures and videos share this one handle, so a new request replaces an open that is
        // still waiting.
        _openMediaCoroutine.Stop();
        _openMediaCoroutine = StartRoutine(OpenPictureAsync(std::move(picture)));
    }
}

void VideoPlayerCtrl::LoadVideo(const VideoPtr& video) {
    LogHelper::Info("VideoPlayerCtrl Load VideoInfo : {}", video->PathOrUrl);
    SetVideoVolumeGain(StoredGain());
    // Set at once, though the medium before it may still be stopping: OpenInternal reads this
    // field after its wait, not the record passed here.
    _currentMediaFileInfo = video;
    if (video->IsYoutube()) {
        LoadYoutubeVideo(video);
        if (auto* rooms = MultiPlayerManager::Singleton()) rooms->OnCurrentMediaFileInfoChanged.Raise(video);
    } else {
        // The stored row has to be laid over the record before OpenVideoAndGetMatchSubTitles reads
        // LastProgressTime from it.
        if (video->Is<QuillcastVideoFileInfo>()) {
            if (const auto stored = DataBaseManager::Singleton()->GetVideoMeta(video->PathOrUrl)) video->Set(*stored);
        }
        OpenVideoAndGetMatchSubTitles(video);
    }

    _updateBufferCoroutine.Stop();
    if (video->Is<LocalVideoFileInfo>()) {
        ResetBufferStrip();
    } else {
        _updateBufferCoroutine = StartRoutine(UpdateBufferStrip());
    }
}

void VideoPlayerCtrl::OpenVideoAndGetMatchSubTitles(const VideoPtr& video) {
    ActionManager::OnCurrentMediaFileChanged.Raise(video);
    console::Guard([&] {  // A library that cannot be written, as on a full disk, must not keep the video from playing.
        DataBaseManager::Singleton()->UpdateVideoMeta(video->PathOrUrl, DBVideoTableColumn::VideoPlayedTime,
                                                      ticks::LocalNow());
    });
    VideoFileManager::Singleton()->IsVideoAutoFinished = false;
    const int start = PlayerPrefsSetting::GetContinueWatch() ? video->LastProgressTime : 0;
    // The lambda holds the shared pointer, so the record outlives a wait of many frames in
    // OpenInternal.
    OpenAsync(video->GetPlayUrl(), start, [this, video] { GetMatchSubTitles(*video); }, ControlFlags::NONE);
}

bool VideoPlayerCtrl::IsNeedBlockOpen() const {
    using enum VideoplayerState;
    // PLAYINGERROR blocks until somebody answers for it: Reload, StopVideo and both answers to the
    // prompt set CLOSED, which lets a waiting open go on.
    return _currentState == STOPPING || _currentState == Loading || _currentState == PLAYINGERROR;
}

// At most one open is pending, and the latest request wins. The arguments are taken by value
// because the routine runs on after the caller has returned.
void VideoPlayerCtrl::OpenAsync(std::string url, double fromPosition, Action then, ControlFlags flags) {
    _openMediaCoroutine.Stop();
    _openMediaCoroutine = StartRoutine(OpenInternal(std::move(url), fromPosition, std::move(then), flags));
}

// Waits until the previous medium is out of the way, settles position and flags, then starts the
// native load. After the wait it never suspends again, so the steps from there on run within one
// frame.
Routine VideoPlayerCtrl::OpenInternal(std::string url, double fromPosition, Action then, ControlFlags flags) {
    LogHelper::Info("VideoPlayerCtrl OpenInternal Start: {}", Loggable(url));
    while (IsNeedBlockOpen()) co_await NextFrame();
    // The record may have been let go during the wait. Nothing has been started yet, so there is
    // nothing to undo.
    if (!_currentMediaFileInfo) co_return;
    if (IsRefusedCast(*_currentMediaFileInfo)) {
        LogHelper::Warning("VideoPlayerCtrl refuses to play a cast of {}", Loggable(url));
        ShowCannotPlay();
        // This leaves before _loadsBegun is raised, as no native load will report an end to match
        // it.
        co_return HandleVideoLooping(true);
    }

    if (StartingPoint) {
        // Asked after the wait, so that a room's position is fresh. An answer replaces the
        // caller's position; its pause bit is added to the caller's flags, so that DISABLE_HWDEC
        // from a reload survives.
        if (const auto start = StartingPoint(*_currentMediaFileInfo)) {
            fromPosition = start->position;
            if (start->paused) flags = static_cast<ControlFlags>(static_cast<int>(flags) | int(ControlFlags::PAUSE));
        }
    }

    if (const auto cast = RecordCast<DlnaCastVideoFileInfo>(_currentMediaFileInfo); cast && !cast->IsFromThisMachine) {
        flags = static_cast<ControlFlags>(static_cast<int>(flags) | int(ControlFlags::OUTSIDE_ONLY));
    }
    // The mirror's picture comes from the AirPlay receiver on loopback, and from nowhere else.
    if (RecordCast<AirPlayVideoFileInfo>(_currentMediaFileInfo)) {
        flags = static_cast<ControlFlags>(static_cast<int>(flags) | int(ControlFlags::LOOPBACK_ONLY));
    }

    // From here IsNeedBlockOpen holds back any further open until this load leaves the Loading
    // state.
    SetCurrentState(VideoplayerState::Loading);
    SetOptionString("max-http-connection", fmt::to_string(HttpConnections(url)));
    // The player plays through the engine whatever the headset names, so the id is for the log alone.
    LogHelper::Debug("VideoPlayerCtrl headset audio output id: \"{}\"", Headset::Current().AudioOutputId());
    _sound->AudioDeviceInit();
    // Both are set before the load starts, as its reports may come at once on other threads. The
    // count goes first: the other way round, the stopped load would for a moment be the latest one
    // and no longer marked as abandoned.
    ++_loadsBegun;
    _isLoadAbandoned = false;
    _properties->Clear();
    _properties->SetPropertyOnDouble("time-pos", fromPosition);  // Or a stop before the first frame would save 0.
    ZorvixPlayerLoadFile(url.c_str(), fromPosition, static_cast<int>(flags));
    // FollowSystemPlugin compares against this value, so it reports only a change that comes after
    // the opening.
    _isBluetoothOn = IsBlueToothHeadsetOn();
    StartRoutine(SetAudioTrackDelayLater());

    // Runs only once the load has been issued, so the subtitles it looks for go to the new file.
    if (then) then();
    OpenVideoEvent.Raise(_currentMediaFileInfo);
    LogHelper::Info("VideoPlayerCtrl OpenInternal Success ：{}", Loggable(url));
}

Routine VideoPlayerCtrl::UpdateBufferStrip() {
    for (;;) {
        co_await Delay(1);
        auto* bar = ProgressBarEvent::Singleton();
        if (bar && _currentState != VideoplayerState::CLOSED) bar->UpdateBufferStripRect();
    }
}

// The pending open is stopped first, or it could start a video after this. The record is dropped
// last, since StopVideo still saves and reports it.
void VideoPlayerCtrl::Stop() {
    LogHelper::Info("VideoPlayerCtrl Stop ");
    _openMediaCoroutine.Stop();
    if (IsPictureOpen()) {
        StopPicture();
    } else if (_currentMediaFileInfo) {
        StopVideo();
    }
    _currentMediaFileInfo = nullptr;
    _properties->Clear();
}

// Saving comes first, because the position, length and size come from the cached properties that
// ForgetFile clears. The error state is closed by hand: StopNativePlayer changes only a playing or
// paused state, and the next open would wait on the error for good.
void VideoPlayerCtrl::StopVideo() {
    console::Guard([this] { SaveVideoFile(); });  // A library that cannot be written must not keep the video playing.
    ZorvixEventTrackManager::UploadVideoPlayEvent(PlaySeconds(), *_currentMediaFileInfo);
    if (_currentState == VideoplayerState::PLAYINGERROR) SetCurrentState(VideoplayerState::CLOSED);
    _sound->StopAirPlay();
    StopNativePlayer();
    StopBufferStrip();
    ForgetFile();
}

void VideoPlayerCtrl::StopCast() {
    LogHelper::Info("VideoPlayerCtrl StopDlnaCast ");
    StopNativePlayer();
    StopBufferStrip();
    ForgetFile();
}

void VideoPlayerCtrl::Reload(const ChangeCurMediaFileInfoCallback& change, ControlFlags flags) {
    LogHelper::Info("VideoPlayerCtrl Reload");
    if (!_currentMediaFileInfo) return LogHelper::Error("CurrentMediaFileInfo is NULL, Reload Failed");
    if (IsPictureOpen()) return;

    if (_currentState == VideoplayerState::PLAYINGERROR) SetCurrentState(VideoplayerState::CLOSED);
    StopNativePlayer();
    // Read before ForgetFile empties the cache, and cut to whole seconds: 83.9 becomes 83.
    // `change` runs later and may overrule it, as HMDMounted does with 0. The margins of
    // SavePosition do not apply here, so a reload at 12 seconds resumes at 12.
    _currentMediaFileInfo->LastProgressTime = static_cast<int>(CurrentPosition());
    ForgetFile();
    if (change) change(*_currentMediaFileInfo);
    ShowSpinner(true);

    // Looked up after `change`, which may have edited the record. The address comes from the
    // record that is played, the position from the current one.
    const auto played = RecordCast<VideoFileInfo>(GetCurrentPlayMediaFileInfo());
    const auto then = [this, played] {
        SetVideoVolumeGain(StoredGain());
        if (const auto* youtube = played->As<YoutubeVideoFileInfo>()) {
            GetMatchYoutubeTracks(*youtube);
        } else {
            GetMatchSubTitles(*played);
        }
        // StopNativePlayer cleared the overlay's texture, so a layer in use has to be set going
        // again.
        if (IsLayerInUse()) VideoTextureManager::Singleton()->OverlayRun();
    };
    OpenAsync(played->GetPlayUrl(), _currentMediaFileInfo->LastProgressTime, then, flags);
}

void VideoPlayerCtrl::ContinueToPlayVideo() {
    LogHelper::Info("VideoPlayerCtrl ContinueToPlayVideo");
    SetCurrentState(VideoplayerState::CLOSED);
    // The flag holds for this one open; a later Load passes NONE.
    Reload({}, ControlFlags::DISABLE_HWDEC);
}

void VideoPlayerCtrl::StopPlayAndBackToHome() {
    LogHelper::Info("VideoPlayerCtrl StopPlayAndBackToHome");
    if (!_currentMediaFileInfo) return;
    SetCurrentState(VideoplayerState::CLOSED);
    InterfaceAnimation::Singleton()->BackToHome(!SceneManager::Singleton()->IsPassthrough());
    Stop();
    VideoTextureManager::Singleton()->ResetSettingByHomeButton();
}

void VideoPlayerCtrl::StopNativePlayer() {
    if (IsLayerInUse()) OverlayLayerManager::Singleton()->ClearTexture();
    // STOPPING makes the next open wait for the player to finish. With nothing playing or paused
    // the state stays as it is.
    if (IsPlayingOrPaused()) SetCurrentState(VideoplayerState::STOPPING);
    // Marked before the stop call, so that reports arriving from the player's threads meanwhile
    // are already ignored.
    _isLoadAbandoned = true;
    ZorvixPlayerStop();
    IssueRenderEvent(ZorvixPlayerEvent::DRAW);
}

void VideoPlayerCtrl::StopBufferStrip() {
    _updateBufferCoroutine.Stop();
    ResetBufferStrip();
}

// Anything still needed from the cache, such as the position, must be read before this.
void VideoPlayerCtrl::ForgetFile() {
    VideoFileManager::Singleton()->ClearVideoFileInfoList(ScrollViewType::Subtitles);
    VideoFileManager::Singleton()->ClearVideoFileInfoList(ScrollViewType::AudioTracks);
    _tracks->Clear();
    _properties->Clear();
}

// The lists are refilled from the database, so the position has to be stored before them. A
// picture has none to store, but the lists are still refreshed.
void VideoPlayerCtrl::SaveVideoFile() {
    if (!_currentMediaFileInfo) return;
    if (auto* video = _currentMediaFileInfo->As<VideoFileInfo>()) SavePosition(*video);
    if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
    if (ShowsNetworkFolder())
        FileScrollViewManager::Singleton()->SetFileListFromDBAndUpdate(ScrollViewType::NetworkDirectory);
}

void VideoPlayerCtrl::SavePosition(VideoFileInfo& video) {
    // With the size known, the cached position counts. With no size, the end-of-file flag resets
    // it to 0, and otherwise the record keeps its earlier position.
    if (Width() > 0 && Height() > 0) {
        video.LastProgressTime = static_cast<int>(CurrentPosition());
    } else if (IsEOF()) {
        video.LastProgressTime = 0;
    }
    // The player's own duration first: the record may not know it yet, and would then lose every position.
    if (Duration() > 0) video.Duration = Duration();
    constexpr int Margin = 30;  // A video that was barely begun, or all but finished, starts afresh.
    // Of a length that nobody knows yet, no place is near the end.
    const bool isNearEnd = video.Duration > 0 && video.LastProgressTime > video.Duration - Margin;
    // For a length of 600, positions 30 to 570 are kept, while 29 and 571 become 0. A video of
    // known length under 60 seconds therefore always starts afresh.
    if (video.LastProgressTime < Margin || isNearEnd) video.LastProgressTime = 0;

    DataBaseManager& library = *DataBaseManager::Singleton();
    library.UpdateVideoMetaByMediaTool(video);
    // Stored under PathOrUrl, the key by which LoadVideo looks a record up, and not under the play
    // address.
    library.UpdateVideoColumn(video.PathOrUrl, DBVideoTableColumn::LastProgressTime, video.LastProgressTime);
}

}  // namespace RidizuZO
