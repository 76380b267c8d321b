// What the native player reports, and the rules for the end of a video.

#include "playback/player/VideoPlayerCtrl.h"

#include "controls/projection/AutoTextureType.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/Records.h"
#include "platform/core/FileIo.h"
#include "platform/render/Texture.h"
#include "playback/player/PlayerConfigFiles.h"
#include "playback/player/PlayerSound.h"
#include "playback/player/PlayerSurroundings.h"
#include "playback/player/PropertyCache.h"
#include "playback/player/TrackLists.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/VideoBufferingImage.h"
#include "rooms/MultiPlayerManager.h"

namespace RidizuZO {
namespace {

using namespace PlayerSurroundings;

void Post(Action step) {
    if (UIThread* mainThread = UIThread::Singleton()) mainThread->Enqueue(std::move(step));
}

/// Whether someone else decides what plays next.
bool FollowsAnother(const MediaPtr& media) {
    const auto* rooms = MultiPlayerManager::Singleton();
    const bool isGuest = rooms && rooms->IsInRoom() && !rooms->IsOwner;
    return isGuest || RecordCast<DlnaCastVideoFileInfo>(media) || RecordCast<AirPlayVideoFileInfo>(media);
}

}  // namespace

PlayerCallbacks VideoPlayerCtrl::MakeCallbacks() {
    return {
        .setProperty = std::bind_front(&VideoPlayerCtrl::SetProperty, this),
        .setPropertyOnDouble =
            [this](const std::string& name, double value) {
                if (IsLive(_loadsEnded + 1)) _properties->SetPropertyOnDouble(name, value);
            },
        .setSubtitleText = [this](const std::string& text) { _properties->SetSubtitleText(text); },
        .loadTracks =
            [this](std::span<const Track> tracks) {
                if (IsLive(_loadsEnded + 1)) _tracks->Replace(tracks);
            },
        .setVideoError = [this](MpvPlayErrorEvent error) { PostForLiveFile([=, this] { SetVideoError(error); }); },
        .audioUpdate = std::bind_front(&PlayerSound::AudioPlayEvent, _sound.get()),
        .spatialLatency = std::bind_front(&PlayerSound::SpatialLatency, _sound.get()),
    };
}

bool VideoPlayerCtrl::IsLive(int load) const {
    return load == _loadsBegun && !_isLoadAbandoned;
}

void VideoPlayerCtrl::PostForLiveFile(Action step) {
    Post([this, load = _loadsEnded + 1, step = std::move(step)] {
        if (IsLive(load)) step();
    });
}

void VideoPlayerCtrl::SetProperty(const std::string& name, std::int64_t value) {
    LogHelper::Info("{} : {}", name, value);
    if (name == "texture") return UpdateTexture(value);
    if (name == "texture-sampled") return UpdateSampledTexture(value);

    const int load = _loadsEnded + 1;
    if (IsLive(load)) _properties->SetProperty(name, value);

    if (name == "eof-reached" && value == 0) {
        PostForLiveFile([this] { OnFileStarted(); });
    } else if (name == "eof-reached") {
        ++_loadsEnded;
        Post([=, this] { OnFileEnded(static_cast<FileEnd>(value), load); });
    } else if (name == "pause") {
        PostForLiveFile([=, this] {
            if (_currentState == VideoplayerState::PLAYINGERROR) return;
            SetCurrentState(value == 1 ? VideoplayerState::PAUSED : VideoplayerState::PLAYING);
        });
    } else if ((name == "width" || name == "height") && Width() > 0 && Height() > 0) {
        _native->SetTexture(Width(), Height());
    }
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
    const bool hasError = how == FileEnd::Failed && !_isLoadAbandoned;
    if (hasError && _currentState != VideoplayerState::PLAYINGERROR) ShowCannotPlay();
    HandleVideoLooping(hasError);
}

void VideoPlayerCtrl::ShowCannotPlay() {
    const auto local = RecordCast<LocalVideoFileInfo>(_currentMediaFileInfo);
    const bool isGone = local && !files::IsFile(local->PathOrUrl);
    ShowTip(isGone ? "Tips File Not Exist"_term : "Tips Can't play this video"_term, TipLevel::Error);
}

void VideoPlayerCtrl::HandleVideoLooping(bool hasError) {
    LogHelper::Info("HandleVideoLooping, HasError:{},CurrentState:{}", hasError, _currentState.load());
    if (_currentState == VideoplayerState::PLAYINGERROR) return VideoError(_lastplayErrorEvent);

    const auto rest = [this] {
        SetCurrentState(VideoplayerState::READY);
        ShowPlayPanel();
    };
    if (hasError) ShowSpinner(false);
    if (FollowsAnother(_currentMediaFileInfo)) return rest();
    if (!IsPlayingOrPaused()) return hasError ? rest() : SetCurrentState(VideoplayerState::CLOSED);

    ShowSpinner(false);
    if (PlayerPrefsSetting::GetPresentationMode()) {
        ShowTip("Thank you for watching, please take off the headset"_term, TipLevel::Normal);
        return SetCurrentState(VideoplayerState::READY);
    }
    if (hasError || _currentVideoLoopType == VideoLoopType::NoLoop) return rest();

    SetCurrentState(VideoplayerState::CLOSED);
    if (_currentVideoLoopType == VideoLoopType::SingleLoop) {
        Load(_currentMediaFileInfo);
    } else {
        VideoFileManager::Singleton()->PlayNextVideoFile();
    }
}

void VideoPlayerCtrl::SetVideoError(MpvPlayErrorEvent error) {
    LogHelper::Info("SetVideoError,errorID:{}", static_cast<int>(error));
    if (!IsPlayingOrPaused()) return LogHelper::Warning("SetVideoError Failed, CurrentState:{}", _currentState.load());
    if (error == MpvPlayErrorEvent::AudioError && IsIgnoreAudioError) return;

    const bool wasPlaying = _currentState == VideoplayerState::PLAYING;
    SetCurrentState(VideoplayerState::PLAYINGERROR);
    _lastplayErrorEvent = error;
    if (error == MpvPlayErrorEvent::VideoError) return _native->Stop();  // Its end opens the prompt.
    if (wasPlaying) _native->CyclePause();
    VideoError(error);
}

void VideoPlayerCtrl::VideoError(MpvPlayErrorEvent error) {
    const bool isVideo = error == MpvPlayErrorEvent::VideoError;
    const SettingRootType prompt = isVideo ? SettingRootType::VideoError : SettingRootType::AudioError;
    LogHelper::Info("Start Handle VideoError:{}", prompt);
    if (auto* interface = InterfaceAnimation::Singleton()) interface->ShowOrHideSettingRoot(true, prompt);
}

void VideoPlayerCtrl::UpdateTexture(std::uint32_t handle) {
    const bool isDeep = _native->GetTextureBitDepth() != TextureFormatBitDepth::Texture2D_RGBA_8_Bit;
    const TextureFormat format = isDeep ? TextureFormat::Rgba16F : TextureFormat::Srgba8;
    if (_texRGBA && _texRGBA->Format() == format) return _texRGBA->SetExternal(handle);

    const bool isFirst = !std::exchange(_texRGBA, Texture::External(handle, {2, 2}, format));
    if (isFirst) {
        _native->SetOptionString("include", PlayerConfigFiles::UpdateConfigFiles());
        _native->SetGamaCorrect(true);
        _native->SetOptionString("sub-font-config", PlayerConfigFiles::UpdateFontConfig());
    } else if (auto* screen = VideoTextureManager::Singleton()) {
        screen->InitSetLRGoTexture();
    }
}

void VideoPlayerCtrl::UpdateSampledTexture(std::uint32_t handle) {
    if (_texRGBASampledTex) return _texRGBASampledTex->SetExternal(handle);
    _texRGBASampledTex = Texture::External(handle, {64, 64}, TextureFormat::Srgba8);
}

void VideoPlayerCtrl::UpdateVideo() {
    WatchForStall();
    if (_tracks->TakeChange()) UpdateStreamTrackList();
    _sound->FollowHead();
    if (_native->NeedsDraw()) _native->Draw();
}

void VideoPlayerCtrl::WatchForStall() {
    const double waited = _properties->SecondsWithoutProgress();
    const bool isStalled = _currentState == VideoplayerState::PLAYING && waited > 1.5 && CurrentPosition() > 0.1;
    if (isStalled && waited > 3 && _currentMediaFileInfo->IsYoutube() && !std::exchange(_hasShownBufferTip, true)) {
        ShowTip("Tips Switch Low Quality"_term, TipLevel::Normal);
    }
    if (auto* spinner = VideoBufferingImage::Singleton()) spinner->ShowBufferingImage(isStalled, isStalled);
}

}  // namespace RidizuZO
