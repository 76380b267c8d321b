#include "playback/player/VideoPlayerCtrl.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/recenter/RecenterScript.h"
#include "media/records/MediaFileInfo.h"
#include "platform/headset/Headset.h"
#include "platform/system/Battery.h"
#include "platform/system/SoundServer.h"
#include "platform/system/WifiLink.h"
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
    CreateSystemPlugin();
    if (const std::optional<WifiLink> wifi = WifiLink::Current()) {
        LogHelper::Info("Wifi Frequency: {} MHz, Speed: {} Mbps", wifi->frequencyMegahertz, wifi->speedMegabits);
    } else {
        LogHelper::Debug("No Wi-Fi link");
    }
    StartRoutine(FollowSystemPlugin());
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

void VideoPlayerCtrl::CreateSystemPlugin() {
    if (!_soundServer) _soundServer = std::make_unique<SoundServer>();
}

bool VideoPlayerCtrl::IsBlueToothHeadsetOn() const {
    return _soundServer && _soundServer->IsDefaultOutputBluetooth();
}

void VideoPlayerCtrl::AndroidPlugin_OnBluetoothStateChanged(const std::string& value) {
    LogHelper::Info("AndroidPlugin OnBluetoothStateChanged  value = {}", value);
    SetIsBluetoothOn(value == "CONNECTED");
}

/// The plug-in's reports, once a second: the battery's charge, which a computer without one never reports, so that
/// its widget stays hidden; and the Bluetooth state whenever the desktop's sound moves to or from such a device.
Routine VideoPlayerCtrl::FollowSystemPlugin() {
    for (;;) {
        if (const std::optional<int> percent = BatteryPercent()) ActionManager::OnBatteryValueChanged.Raise(*percent);
        if (const bool isOn = IsBlueToothHeadsetOn(); isOn != _isBluetoothOn) {
            AndroidPlugin_OnBluetoothStateChanged(isOn ? "CONNECTED" : "DISCONNECTED");
        }
        co_await Delay(1);
    }
}

}  // namespace RidizuZO
