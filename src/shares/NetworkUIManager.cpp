#include "shares/NetworkUIManager.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

void NetworkUIManager::ShowNetworkAccessDeniedUI() {
    SMBSwitchingType = SwitchingAccountType::AutoSwitching;
    OnAccessDeniedChanged.Raise(true);
}

void NetworkUIManager::HideNetworkAccessDeniedUI() {
    const auto* channels = ChannelScrollViewManager::Singleton();
    LogHelper::Debug("NetworkUIManager HideNetworkAccessDeniedUI CurChannelType : {}",
                     channels ? EnumName(channels->CurChannelType()) : "");
    // The dialog no longer stands between the user and another login.
    SMBSwitchingType = SwitchingAccountType::NoSwitching;
    OnAccessDeniedChanged.Raise(false);
    BackToDeviceInterface();
}

void NetworkUIManager::SwitchAccount() {
    OnAccessDeniedChanged.Raise(false);
    ShowSMBLoginUI(false);
}

void NetworkUIManager::BackToDeviceInterface() {
    auto* hub = NetworkManager::Singleton();
    auto* views = ScrollViewManager::Singleton();
    auto* lists = FileScrollViewManager::Singleton();
    if (!hub || !views || !lists) return;
    hub->SetIsDeviceInterface(true);
    views->SetCurScrollViewType(ScrollViewType::NetworkDevices);
    LogHelper::Debug("NetworkUIManager BackToDeviceInterface");
    hub->ResetCurrentDevice();
    ActionManager::ReSetFadeAlpha.Raise();
    lists->SetCurrentPath(ScrollViewType::NetworkDirectory, "");
    if (auto* channels = ChannelScrollViewManager::Singleton()) {
        channels->SetCurChannelType(ChannelType::Network);
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Network);
    }
    lists->SetFileListFromDB(ScrollViewType::NetworkDevices);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void NetworkUIManager::BackToServerInterface() {
    auto* hub = NetworkManager::Singleton();
    if (hub && hub->CurDeviceInfo()) hub->EnterNetworkDevice(nullptr);
}

}  // namespace RidizuZO
