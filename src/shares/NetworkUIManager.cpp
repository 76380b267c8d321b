/*
 * Moves the network channel between its list of servers, a server's root and the SMB login
 * dialogs, by setting state in the shared managers and raising events that the panels follow. A
 * refused SMB login opens a dialog with two ways out: another login, or the device list. The
 * picture of a PC's select page is settled separately, either at once or by the PC's answer, which
 * counts only while that PC is still current.
 */
#include "shares/NetworkUIManager.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PlayerAPIManager.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

void NetworkUIManager::ShowNetworkAccessDeniedUI() {
    // Set before the event, so that whoever follows it already reads the new reason.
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

// Unlike hiding the dialog, this leaves SMBSwitchingType as it is and stays on the current server.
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
    // With no current device, a media server's browse that fails late finds no match and shows no
    // tip.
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

void NetworkUIManager::SetSelectPageIcon(const DevicePtr& device) {
    // An answer for an earlier PC is dropped without touching the spinner, so a spinner which that
    // PC left on is cleared here.
    SetDesktopLoading(false);
    const auto pc = RecordCast<QuillcastDeviceInfo>(device);
    PlayerAPIManager* pairing = PlayerAPIManager::Singleton();
    if (!pc || !pairing || pairing->CheckLockState(pc->ip.value_or(""))) {
        return OnSelectPageIcon.Raise(DesktopIcon::QuillcastDeviceIcon);
    }
    SetDesktopLoading(true);
    // Compares the record pointer itself, so another record of the same PC does not count as the
    // same one.
    const auto answer = [device](DesktopIcon icon) {
        const NetworkManager* hub = NetworkManager::Singleton();
        if (!hub || hub->CurQuillcastDevice() != device) return;
        SetDesktopLoading(false);
        OnSelectPageIcon.Raise(icon);
    };
    pairing->GetQuillcastDeviceStats(
        pc,
        [answer](bool paired) {
            answer(paired ? DesktopIcon::QuillcastDeviceIcon : DesktopIcon::QuillcastLockDeviceIcon);
        },
        [answer](int status) {
            // A PC program that cannot stream its screen knows no pairing.
            answer(status == 400 || status == 404 ? DesktopIcon::QuillcastMacDeviceIcon
                                                  : DesktopIcon::QuillcastDeviceIcon);
        });
}

}  // namespace RidizuZO
