#include "pcserver/views/QuillcastButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/login/QuillcastLoginManager.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

NetworkManager& Network() {
    return *NetworkManager::Singleton();
}

bool ShowsPcList() {
    return ChannelScrollViewManager::Singleton()->CurChannelType() == ChannelType::Quillcast &&
           !Network().CurQuillcastDevice();
}

}  // namespace

void QuillcastPages::Awake() {
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &QuillcastPages::Apply);
    Apply();
}

void QuillcastPages::Apply() {
    const DevicePtr& device = Network().CurQuillcastDevice();
    const bool showsFiles = device && Network().IsQuillcastFilesShown();
    _slots.list->SetActive(!device);
    _slots.select->SetActive(device && !showsFiles);
    _slots.files->SetActive(showsFiles);
    if (device) _slots.pcName->SetText(device->FormatedName.empty() ? device->FileName() : device->FormatedName);
}

void AddQuillcastServerScript::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnChannelTypeChanged.Subscribe(this, &AddQuillcastServerScript::NeedShowButton);
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &AddQuillcastServerScript::NeedShowButton);
    NeedShowButton();
}

void AddQuillcastServerScript::NeedShowButton() {
    Object().SetActive(ShowsPcList());
}

void AddQuillcastServerScript::OnButtonClicked() {
    QuillcastLoginManager::ShowQuilcastLoginUI();
}

void QuillcastFileTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ScrollViewManager::Singleton()->OnQuillcastFileTabChanged.Subscribe(
        this, [this](QuillcastFileTab) { SetButtonStatus(); });
}

void QuillcastFileTabButton::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    _currentRoot->SetActive(GetCurrentType() == Value());
}

QuillcastFileTab QuillcastFileTabButton::GetCurrentType() {
    return ScrollViewManager::Singleton()->CurrentQuillcastFileTab();
}

void QuillcastFileTabButton::SetCurrentType() {
    ScrollViewManager::Singleton()->SetCurrentQuillcastFileTab(Value());
    FileScrollViewManager::Singleton()->HandleScrollViewDisplay(ScrollViewManager::Singleton()->CurScrollViewType());
}

void QuillcastDesktopButton::OnButtonClicked() {
    const DevicePtr device = Network().CurQuillcastDevice();
    if (!device) return;
    if (const auto pc = RecordCast<QuillcastDeviceInfo>(device)) return PlayerAPIManager::Singleton()->CheckAuth(pc);
    TipsManager::Singleton()->ShowTips("The device is temporarily unable to mirror screen."_term,
                                       TipsManager::TipLevel::Error);
}

void QuillcastFilesButton::OnButtonClicked() {
    Network().EneterQuillcastFiles();
}

void QuillcastDisconnectButton::OnButtonClicked() {
    if (Network().CurQuillcastDevice()) Network().BackToQuillcastScrollView();
}

bool QuillcastSelectScript::OnBackButtonClick() {
    Network().BackToQuillcastScrollView();
    return true;
}

void QuillcastInfoButton::OnButtonClicked() {
    ShowInfo(!_howToUseInfo->IsActiveSelf());
}

void QuillcastInfoButton::ShowInfo(bool show) {
    if (!show) _spriteButton->SetIsSelected(false, true);
    _howToUseInfo->SetActive(show);
}

void QuillcastDirectoryRefresh::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    lists.SetCurrentPath(ScrollViewType::QuillcastDirectory,
                         lists.GetCurrentPath(ScrollViewType::QuillcastDirectory).value_or(""));
}

}  // namespace RidizuZO
