#include "playback/player/VideoPlayerCtrl.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/recenter/RecenterScript.h"
#include "media/records/MediaFileInfo.h"
#include "platform/headset/Headset.h"
#include "platform/system/Battery.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

/// Whether taking the headset off and putting it on is heeded: only away from home.
bool IsWatching() {
    const auto* shell = InterfaceAnimation::Singleton();
    return shell && !shell->IsInHomeInterface();
}

}  // namespace

void VideoPlayerCtrl::AddHeadsetHandlers() {
    Headset::Current().OnUnmounted.Subscribe(this, &VideoPlayerCtrl::HMDUnmounted);
    Headset::Current().OnMounted.Subscribe(this, &VideoPlayerCtrl::HMDMounted);
    StartRoutine(ReportBattery());
}

void VideoPlayerCtrl::HMDUnmounted() {
    LogHelper::Debug("HMDUnmounted");
    if (!IsWatching() || _currentState != VideoplayerState::PLAYING) return;
    _isAutoPause = true;
    PlayPause();
}

void VideoPlayerCtrl::HMDMounted() {
    LogHelper::Debug("HMDMounted");
    if (!IsWatching()) return;
    RecenterScript::Singleton()->Recenter();
    ActionManager::OnSceneModelRotate.Raise();

    // At a show, whoever puts the headset on next sees the film from its beginning.
    if (RecordCast<VideoFileInfo>(_currentMediaFileInfo) && PlayerPrefsSetting::GetPresentationMode()) {
        if (!IsPlayingOrPaused()) return Load(_currentMediaFileInfo);
        return Reload([](MediaFileInfo& media) {
            ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
            InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);
            media.LastProgressTime = 0;
        });
    }
    if (_currentState == VideoplayerState::PAUSED && std::exchange(_isAutoPause, false)) PlayPause();
}

/// A computer without a battery reports none, and the battery's widget stays hidden.
Routine VideoPlayerCtrl::ReportBattery() {
    for (;;) {
        if (const std::optional<int> percent = BatteryPercent()) ActionManager::OnBatteryValueChanged.Raise(*percent);
        co_await Delay(1);
    }
}

}  // namespace RidizuZO
