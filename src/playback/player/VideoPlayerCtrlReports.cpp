// What the native player reports, and the rules for the end of a video.

#include "playback/player/VideoPlayerCtrl.h"

#include "controls/projection/AutoTextureType.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/Records.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/core/FileIo.h"
#include "platform/core/Redraw.h"
#include "platform/render/Texture.h"
#include "playback/player/PlayerConfigFiles.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/PlayerSurroundings.h"
#include "playback/player/PropertyCache.h"
#include "playback/player/TrackLists.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/VideoBufferingImage.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using namespace PlayerSurroundings;

/// Runs a callback's work on the player, if there is one: the callbacks come on the native player's threads, and
/// nothing may be thrown back across to it.
template <class Result, class Work>
Result Answer(Result otherwise, Work work) {
    try {
        if (VideoPlayerCtrl* player = VideoPlayerCtrl::Singleton()) {
            // Work that returns a value gives the answer itself. Work that returns nothing falls
            // through to the last line, so its callers pass a 0 that they then ignore.
            if constexpr (std::is_void_v<decltype(work(*player))>) {
                work(*player);
            } else {
                return work(*player);
            }
        }
    } catch (const std::exception& error) {
        LogHelper::Error("VideoPlayerCtrl callback failed: {}", error.what());
    }
    return otherwise;
}

void Post(Action step) {
    // Without a UI thread the step is dropped, not run here on the caller's thread.
    if (UIThread* mainThread = UIThread::Singleton()) mainThread->Enqueue(std::move(step));
}

/// Whether someone else decides what plays next.
bool FollowsAnother(const MediaPtr& media) {
    const auto* rooms = MultiPlayerManager::Singleton();
    // The owner of a room chooses for himself, so only a guest counts as following.
    const bool isGuest = rooms && rooms->IsInRoom() && !rooms->IsOwner;
    return isGuest || RecordCast<DlnaCastVideoFileInfo>(media) || RecordCast<AirPlayVideoFileInfo>(media);
}

}  // namespace

// The native side takes plain functions with no user pointer, so these are static and find the
// player again through Answer.
void VideoPlayerCtrl::RegisterCallbacks() {
    ZorvixRegisterSetPropertyCallBack(&OnSetProperty);
    ZorvixRegisterGetPropertyCallBack(&OnGetProperty);
    ZorvixRegisterLoadTracksCallBack(&OnLoadTracks);
    ZorvixRegisterSetVideoErrorCallBack(&OnSetVideoError);
    ZorvixRegisterOnCacheBufferingCallBack(&OnCacheBuffering);
    ZorvixRegisterSetPropertyOnDoubleCallBack(&SetPropertyOnDoulbe);
    ZorvixRegisterAudioUpdateCallBack(&OnAudioUpdate);
    ZorvixRegisterSpatialLatencyCallBack(&OnSpatialLatency);
    ZorvixRegisterSpatialListenerRotationCallBack(&OnSpatialListenerRotation);
}

void VideoPlayerCtrl::OnSetProperty(const char* name, std::int64_t value) {
    Answer(0, [&](VideoPlayerCtrl& player) {
        // For this one name the number is really the address of a C string, and null stands for no
        // text. It goes straight to the cache, past the logging and the live test in SetProperty.
        if (std::string_view(name) != "sub-text") return player.SetProperty(name, value);
        const auto* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(value));
        player._properties->SetSubtitleText(text != nullptr ? text : "");
    });
}

std::int64_t VideoPlayerCtrl::OnGetProperty(const char* name) {
    return Answer(std::int64_t(0), [&](VideoPlayerCtrl& player) { return player._properties->GetProperty(name); });
}

int VideoPlayerCtrl::OnLoadTracks(int id, const ZorvixTrackRecord* track) {
    // LoadTracks returns nothing; the comma makes the lambda yield the 0 that the native side
    // expects.
    return Answer(0, [&](VideoPlayerCtrl& player) { return player.LoadTracks(id, track), 0; });
}

int VideoPlayerCtrl::OnSetVideoError(int errorId) {
    return Answer(0, [&](VideoPlayerCtrl& player) {
        const auto error = static_cast<MpvPlayErrorEvent>(errorId);
        // The native side gets its 0 at once. The error is handled later on the UI thread, and
        // only if the same load is still the live one.
        player.PostForLiveFile([error, &player] { player.SetVideoError(error); });
        return 0;
    });
}

int VideoPlayerCtrl::OnCacheBuffering(int /*buffering*/) {
    return 0;  // The stall is seen in the frame loop instead, from the position.
}

void VideoPlayerCtrl::SetPropertyOnDoulbe(const char* name, double value) {
    Answer(0, [&](VideoPlayerCtrl& player) { player.SetPropertyOnDouble(name, value); });
}

int VideoPlayerCtrl::OnAudioUpdate(int state, const std::int16_t* samples, int samplesCount, int channelCount,
                                   int frequency) {
    return Answer(0, [&](VideoPlayerCtrl& player) {
        // A null pointer or a count of zero or less gives an empty span, so nothing reads through
        // a bad pointer. The count itself is passed on unchanged.
        const bool hasSamples = samples != nullptr && samplesCount > 0;
        const AudioHookData data{
            .samples = hasSamples ? std::span(samples, static_cast<std::size_t>(samplesCount))
                                  : std::span<const std::int16_t>(),
            .samplesCount = samplesCount,
            .channelCount = channelCount,
            .frequency = frequency,
        };
        return player._sound->AudioPlayEvent(static_cast<ZorvixPlayerAudioEvent>(state), data) ? 1 : 0;
    });
}

double VideoPlayerCtrl::OnSpatialLatency() {
    return Answer(0.0, [](VideoPlayerCtrl& player) { return player._sound->SpatialLatency(); });
}

void VideoPlayerCtrl::OnSpatialListenerRotation(float yaw, float pitch, float roll) {
    // The order changes here: the callback brings yaw first, while Euler is given pitch first.
    Answer(0, [&](VideoPlayerCtrl& player) { player._sound->SetListenerRotation(Euler(pitch, yaw, roll)); });
}

void VideoPlayerCtrl::SetPropertyOnDouble(const std::string& name, double value) {
    if (IsLive(_loadsEnded + 1)) _properties->SetPropertyOnDouble(name, value);
}

// A list arrives in pieces: a clear, one call for each track, then a finish. Tracks gather in the
// incoming list, so readers of the current list do not see a half-filled one.
void VideoPlayerCtrl::LoadTracks(int id, const ZorvixTrackRecord* track) {
    if (id == LoadTracks_Clear) return _tracks->BeginIncoming();
    if (id == LoadTracks_Finished) {
        // Taken before the live test, so that the batch of an unwanted file is collected too and
        // then simply dropped.
        const std::vector<Track> tracks = _tracks->TakeIncoming();
        if (IsLive(_loadsEnded + 1)) _tracks->Replace(tracks);
        return;
    }
    // Other negative ids carry no track, and neither does a null record.
    if (id < 0 || track == nullptr) return;
    // Copies the text, since the record belongs to the native side, and turns null into an empty
    // string.
    const auto text = [](const char* from) { return std::string(from != nullptr ? from : ""); };
    _tracks->AddIncoming({
        .id = track->id,
        .type = text(track->type),
        .is_default = track->isDefault != 0,
        .title = text(track->title),
        .lang = text(track->lang),
        .codec = text(track->codec),
        .external = track->isExternal != 0,
        .external_filename = text(track->externalFilename),
        .demux_channel_count = track->demuxChannelCount,
        .demux_samplerate = track->demuxSampleRate,
        .demux_bitrate = track->demuxBitrate,
        .streamIndex = track->streamIndex,
        .rotation = track->rotation,
    });
}

// Loads are numbered. The native player reports on its files in turn, so the one reporting now is
// number _loadsEnded + 1, and it is wanted only if it is also the last begun. With 3 begun and 1
// ended, reports still belong to load 2 and are dropped; once its end is counted, load 3 is live.
// This needs one end report for each load begun.
bool VideoPlayerCtrl::IsLive(int load) const {
    return load == _loadsBegun && !_isLoadAbandoned;
}

void VideoPlayerCtrl::PostForLiveFile(Action step) {
    // The number is fixed now, at the time of the report, and tested when the step runs. Were it
    // worked out in the step, an old file's report could pass for the new file's.
    Post([this, load = _loadsEnded + 1, step = std::move(step)] {
        if (IsLive(load)) step();
    });
}

void VideoPlayerCtrl::SetProperty(const std::string& name, std::int64_t value) {
    LogHelper::Info("{} : {}", name, value);
    // The textures belong to the player and not to a file, so they are taken before any live test.
    if (name == "texture") return UpdateTexture(value);
    if (name == "texture-sampled") return UpdateSampledTexture(value);

    // Kept aside because the end of a file raises _loadsEnded below, and OnFileEnded must get the
    // number of the file that ended. With 4 ended, load is 5 and stays 5 after the count has
    // moved.
    const int load = _loadsEnded + 1;
    // A throw from the cache must not skip the code below: an end left uncounted would put
    // _loadsEnded one behind, and later loads would never be live.
    try {
        if (IsLive(load)) _properties->SetProperty(name, value);
    } catch (const std::exception&) {
        LogHelper::Error("SetProperty {} = {} failed, unexpected error occurred.", name, value);  // What follows runs.
    }

    if (name == "eof-reached" && value == 0) {
        PostForLiveFile([this] { OnFileStarted(); });
    } else if (name == "eof-reached") {
        // Counted at once, and for unwanted files too, so that the next report is matched to the
        // next file. The handling is posted without the live test, since an abandoned load still
        // has to be closed; OnFileEnded makes its own check.
        ++_loadsEnded;
        Post([=, this] { OnFileEnded(static_cast<FileEnd>(value), load); });
    } else if (name == "pause") {
        PostForLiveFile([=, this] {
            // SetVideoError cycles the pause itself, and a pause report must not wipe out the
            // error state it has set.
            if (_currentState == VideoplayerState::PLAYINGERROR) return;
            SetCurrentState(value == 1 ? VideoplayerState::PAUSED : VideoplayerState::PLAYING);
        });
    } else if ((name == "width" || name == "height") && Width() > 0 && Height() > 0) {
        // Width and height are reported apart, so nothing is done until both are known. With 1920
        // in and the height still 0, it waits; the height then brings the resize.
        ResizeTexture();
    } else if (name == "track-list/count") {
        _trackListCount = static_cast<int>(value);
    }
}

void VideoPlayerCtrl::ResizeTexture() {
    ZorvixPlayerSetTexture(nullptr, Width(), Height());
}

void VideoPlayerCtrl::OnFileStarted() {
    SetCurrentState(VideoplayerState::PLAYING);
    ShowSpinner(false);
    if (_currentMediaFileInfo && !PictureInfoTool::IsPredictBefore(_currentMediaFileInfo.get())) {
        StartRoutine(YoutubeAutoPredict(1, _currentMediaFileInfo->PathOrUrl));
    }
}

/// Recognises the layout by a frame, for any video that the scan has not seen.
Routine VideoPlayerCtrl::YoutubeAutoPredict(float seconds, std::string url) {
    co_await Delay(seconds);
    if (IsCurrent(url) && VideoTextureManager::Singleton()) AutoTextureType::AutoPredict();
}

void VideoPlayerCtrl::OnFileEnded(FileEnd how, int load) {
    if (load != _loadsBegun) return;  // Another file has taken its place, and the state is that one's.
    // A load that was given up may end as failed too, and that is no error to tell the user about.
    const bool hasError = how == FileEnd::Failed && !_isLoadAbandoned;
    // In PLAYINGERROR the prompt opened by HandleVideoLooping tells the user instead of a tip.
    if (hasError && _currentState != VideoplayerState::PLAYINGERROR) ShowCannotPlay();
    HandleVideoLooping(hasError);
}

void VideoPlayerCtrl::ShowCannotPlay() {
    const auto local = RecordCast<LocalVideoFileInfo>(_currentMediaFileInfo);
    // Only a local record can be looked up on disk; others get the general message.
    const bool isGone = local && !files::IsFile(local->PathOrUrl);
    ShowTip(isGone ? "Tips File Not Exist"_term : "Tips Can't play this video"_term, TipLevel::Error);
}

// The rules are tried in order and the first that fits decides: a pending error prompt, a cast cut
// short, someone else in charge, nothing playing, presentation mode, and only then the loop type.
// Moving one changes which wins.
void VideoPlayerCtrl::HandleVideoLooping(bool hasError) {
    LogHelper::Info("HandleVideoLooping, HasError:{},CurrentState:{}", hasError, _currentState.load());
    if (_currentState == VideoplayerState::PLAYINGERROR) return VideoError(_lastplayErrorEvent);

    const auto rest = [this] {
        SetCurrentState(VideoplayerState::READY);
        ShowPlayPanel();
    };
    if (hasError) ShowSpinner(false);
    // A cast that stops short of its end lost its sender, and nothing more will come to the play interface.
    if (IsCutShortCast(hasError)) {
        LogHelper::Info("The cast ended before its end, at {} s", CurrentPosition());
        if (hasError) MediaRenderer::TellCastFailed();
        SetCurrentState(VideoplayerState::READY);
        return InterfaceAnimation::Singleton()->BackToHome(true);
    }
    // Must come before the loop rules, or this player would start a file of its own choice against
    // the room's owner or the sender of the cast.
    if (FollowsAnother(_currentMediaFileInfo)) return rest();
    // An end that comes when nothing was playing just closes. With an error, the user is left at
    // the play panel instead.
    if (!IsPlayingOrPaused()) return hasError ? rest() : SetCurrentState(VideoplayerState::CLOSED);

    ShowSpinner(false);
    // Presentation mode stops here whatever the loop type, and without the panel.
    if (PlayerPrefsSetting::GetPresentationMode()) {
        ShowTip("Thank you for watching, please take off the headset"_term, TipLevel::Normal);
        return SetCurrentState(VideoplayerState::READY);
    }
    // An error ends the looping as well; otherwise a file that cannot play would be loaded again
    // and again under SingleLoop.
    if (hasError || _currentVideoLoopType == VideoLoopType::NoLoop) return rest();

    SetCurrentState(VideoplayerState::CLOSED);
    if (_currentVideoLoopType == VideoLoopType::SingleLoop) {
        Load(_currentMediaFileInfo);
    } else {
        VideoFileManager::Singleton()->PlayNextVideoFile();
    }
}

bool VideoPlayerCtrl::IsCutShortCast(bool hasError) const {
    // A cast that the controller stopped waits in the play interface for what comes next.
    if (_isLoadAbandoned || !RecordCast<DlnaCastVideoFileInfo>(_currentMediaFileInfo)) return false;
    // HandleVideoLooping uses the interface without a test of its own once this method returns
    // true.
    if (!InterfaceAnimation::Singleton()) return false;
    const auto duration = static_cast<double>(Duration());
    // Two seconds of slack allow for a position that stops just before the end. For 100 s,
    // stopping at 97 is cut short and 98.5 is not. With no known duration, only an error counts.
    return hasError || (duration > 0 && CurrentPosition() < duration - 2);
}

void VideoPlayerCtrl::SetVideoError(MpvPlayErrorEvent error) {
    LogHelper::Info("SetVideoError,errorID:{}", static_cast<int>(error));
    if (!IsPlayingOrPaused()) return LogHelper::Warning("SetVideoError Failed, CurrentState:{}", _currentState.load());
    if (error == MpvPlayErrorEvent::AudioError && IsIgnoreAudioError) return;

    // Read before the state is overwritten. The pause call below is a toggle, so on a paused film
    // it would start playback.
    const bool wasPlaying = _currentState == VideoplayerState::PLAYING;
    // State and error are stored before the stop, because HandleVideoLooping reads both when the
    // end arrives and opens the prompt from them.
    SetCurrentState(VideoplayerState::PLAYINGERROR);
    _lastplayErrorEvent = error;
    if (error == MpvPlayErrorEvent::VideoError) {
        ZorvixPlayerStop();  // Its end opens the prompt.
        return;
    }
    if (wasPlaying) ZorvixPlayerCyclePause();
    VideoError(error);
}

void VideoPlayerCtrl::VideoError(MpvPlayErrorEvent error) {
    const bool isVideo = error == MpvPlayErrorEvent::VideoError;
    // Whatever is not a video error gets the audio prompt.
    const SettingRootType prompt = isVideo ? SettingRootType::VideoError : SettingRootType::AudioError;
    LogHelper::Info("Start Handle VideoError:{}", prompt);
    if (auto* interface = InterfaceAnimation::Singleton()) interface->ShowOrHideSettingRoot(true, prompt);
}

void VideoPlayerCtrl::UpdateTexture(std::uint32_t handle) {
    const auto depth = static_cast<TextureFormatBitDepth>(ZorvixGetTextureBitDepth());
    const bool isDeep = depth != TextureFormatBitDepth::Texture2D_RGBA_8_Bit;
    const TextureFormat format = isDeep ? TextureFormat::Rgba16F : TextureFormat::Srgba8;
    // With the format unchanged, the same Texture is pointed at the new handle, so those who hold
    // it need not be told.
    if (_texRGBA && _texRGBA->Format() == format) return _texRGBA->SetExternal(handle);

    // The exchange gives back the old texture: empty means this is the first, and the one-time
    // options are set. Otherwise the format has changed and the object is a new one, which the
    // screen must take up.
    const bool isFirst = !std::exchange(_texRGBA, Texture::External(handle, {2, 2}, format));
    if (isFirst) {
        SetOptionString("include", PlayerConfigFiles::UpdateConfigFiles());
        ZorvixRenderSetGamaCorrect(1);
        SetOptionString("sub-font-config", PlayerConfigFiles::UpdateFontConfig());
    } else if (auto* screen = VideoTextureManager::Singleton()) {
        screen->InitSetLRGoTexture();
    }
}

const std::shared_ptr<Texture>& VideoPlayerCtrl::TexRGBASampledTex() const {
    // Reading has an effect: the plugin is asked to refresh the sampled texture before it is
    // handed out.
    ZorvixRenderUpdateSampledTexture();
    return _texRGBASampledTex;
}

void VideoPlayerCtrl::UpdateSampledTexture(std::uint32_t handle) {
    if (_texRGBASampledTex) return _texRGBASampledTex->SetExternal(handle);
    _texRGBASampledTex = Texture::External(handle, {64, 64}, TextureFormat::Srgba8);
}

void VideoPlayerCtrl::UpdateVideo() {
    WatchForStall();
    // Lists are replaced from a native callback; the change is picked up here, so the menus are
    // filled from the frame loop.
    if (_tracks->TakeChange()) UpdateStreamTrackList();
    _sound->FollowHead();
    if (!ZorvixRenderPluginNeedsDraw()) return;
    // Lives to the end of the method, so it spans the draw event; frames without a new picture
    // return before it is made.
    const platform::redraw::FilmFrame frame;
    IssueRenderEvent(ZorvixPlayerEvent::DRAW);
}

// A stall is playback that makes no progress for over 1.5 s. Positions up to 0.1 s are left out,
// so a file still starting does not count. At 2 s only the spinner shows; past 3 s a YouTube video
// also gets the quality tip, and the counter keeps it from being repeated.
void VideoPlayerCtrl::WatchForStall() {
    const double waited = _properties->SecondsWithoutProgress();
    const bool isStalled = _currentState == VideoplayerState::PLAYING && waited > 1.5 && CurrentPosition() > 0.1;
    if (isStalled && waited > 3 && _currentMediaFileInfo->IsYoutube() && _currentBufferTipsCount == 0) {
        ShowTip("Tips Switch Low Quality"_term, TipLevel::Normal);
        ++_currentBufferTipsCount;
    }
    // Told on each call, stalled or not, so the spinner goes away by itself when playback moves
    // again.
    if (auto* spinner = VideoBufferingImage::Singleton()) spinner->ShowBufferingImage(isStalled, isStalled);
}

}  // namespace RidizuZO
