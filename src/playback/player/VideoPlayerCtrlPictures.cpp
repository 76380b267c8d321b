// Pictures, and the slideshow that steps through them.

#include "playback/player/VideoPlayerCtrl.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/VideoFileManager.h"
#include "media/records/MediaFileInfo.h"
#include "playback/player/PlayerSurroundings.h"
#include "playback/player/Slideshow.h"
#include "playback/screen/VideoTextureManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

using namespace PlayerSurroundings;

// Steps pictures by a clock in place of the native player's reports. OpenPictureAsync makes the
// picture current, resets the clock and starts the load. The answer comes back through the UI
// thread to ShowPicture, and UpdatePicture then compares the clock with _currentState, starting,
// halting or finishing the picture. FinishPicture picks what follows by the loop type. Opening
// stores the record before loading, because late answers are recognised by its address.
int VideoPlayerCtrl::PicturesDuration() const {
    return _slideshow->duration;
}

void VideoPlayerCtrl::SetPicturesDuration(int seconds) {
    // A picture already open keeps the old figure in its record, which is filled in when it opens.
    _slideshow->duration = seconds;
}

// The picture is taken by value, so the coroutine's frame holds the pointer through the frames it
// waits.
Routine VideoPlayerCtrl::OpenPictureAsync(PicturePtr picture) {
    while (IsNeedBlockOpen()) co_await NextFrame();
    SetCurrentState(VideoplayerState::Loading);
    LogHelper::Info("VideoPlayerCtrl LoadPictureFile : {}", picture->PathOrUrl);
    picture->Duration = _slideshow->duration;
    _currentMediaFileInfo = picture;
    VideoFileManager::Singleton()->IsVideoAutoFinished = false;
    // Back to zero and halted, so that the time spent loading does not count as time on show.
    _slideshow->Seek(0);
    _slideshow->Halt();
    ActionManager::OnCurrentMediaFileChanged.Raise(picture);
    OpenPictureEvent.Raise(picture);

    // IsCurrent is asked inside the queued step, not when the load ends: the user may move on in
    // between, and a late picture must not replace the new one. An empty result means that there
    // was nothing to load.
    const auto deliver = [this, url = picture->PathOrUrl](std::optional<LoadPictureInfo> loaded) {
        UIThread::Singleton()->Enqueue([=, this] {
            if (!IsCurrent(url)) return;
            if (loaded) return ShowPicture(*loaded);
            ShowSpinner(false);
            ShowTip("Tips File Not Exist"_term, TipLevel::Error);
        });
    };
    const auto fail = [this, url = picture->PathOrUrl](const std::exception&) {
        LogHelper::Warning("XPLoadPicture Exception Callback!");
        UIThread::Singleton()->Enqueue([=, this] {
            if (IsCurrent(url)) ShowSpinner(false);
        });
    };
    CoroutineManager::StartCoroutine(
        VideoTextureManager::LoadPictureAsync(picture),
        {.onSucceed = deliver, .onException = fail, .priority = CoroutinePriority::LoadPicture});
}

void VideoPlayerCtrl::ShowPicture(const LoadPictureInfo& picture) {
    // READY is a passing state here: the next UpdatePicture turns it into PLAYING or PAUSED, and
    // PLAYING starts the clock.
    SetCurrentState(VideoplayerState::READY);
    VideoTextureManager::Singleton()->LoadPictureUI(picture, RecordCast<PictureFileInfo>(_currentMediaFileInfo));
    _slideshow->Seek(0);
    DataBaseManager::Singleton()->UpdatePictureMeta(picture.Url, DBPictureTableColumn::VideoPlayedTime,
                                                    ticks::LocalNow());
}

void VideoPlayerCtrl::StopPicture() {
    // Saving and reporting come before the halt and the change of state, while the record and the
    // clock are still those of the picture being left.
    SaveVideoFile();
    ZorvixEventTrackManager::UploadPicturePlayEvent(PlaySeconds(), *_currentMediaFileInfo);
    if (auto* screen = VideoTextureManager::Singleton()) screen->CheckPictureOnDestroy();
    if (IsLayerInUse()) OverlayLayerManager::Singleton()->ClearTexture();
    ZorvixImageUninit();
    IssueRenderEvent(ZorvixPlayerEvent::IMAGE_DRAW);
    _slideshow->Halt();
    ResetBufferStrip();
    SetCurrentState(VideoplayerState::CLOSED);
}

void VideoPlayerCtrl::UpdatePicture() {
    using enum VideoplayerState;
    if (_slideshow->IsAtEnd()) {
        // READY is also where FinishPicture rests without a loop, so leaving it out keeps the end
        // from being handled again on each update.
        if (_currentState != READY && _currentState != Loading) FinishPicture();
    } else if (_slideshow->isPaused && _currentState != PAUSED) {
        SetCurrentState(PAUSED);
        _slideshow->Halt();
    } else if (!_slideshow->isPaused && _currentState != PLAYING) {
        SetCurrentState(PLAYING);
        _slideshow->Start();
    }
    if (ZorvixRenderPluginImageNeedsDraw()) IssueRenderEvent(ZorvixPlayerEvent::IMAGE_DRAW);
}

void VideoPlayerCtrl::FinishPicture() {
    VideoFileManager& playList = *VideoFileManager::Singleton();
    SetCurrentState(VideoplayerState::CLOSED);
    switch (_currentVideoLoopType) {
        // The same record is opened again, which takes the clock back to zero.
        case VideoLoopType::SingleLoop: return Load(_currentMediaFileInfo);
        case VideoLoopType::ListLoop: return playList.PlayNextVideoFile();
        case VideoLoopType::NoLoop:
            SetCurrentState(VideoplayerState::READY);
            // On the last file only the tip appears; the play panel is for the files before it.
            if (playList.IsLastVideoFile()) return ShowTip("Tips Already Last Video"_term, TipLevel::Normal);
            if (playList.IsVideoAutoFinished) ShowPlayPanel();
    }
}

}  // namespace RidizuZO
