/*
 * Decides when the toolbar's menu buttons show and which entries the folder menu offers. The free
 * functions work out each answer afresh from the singletons for channel, list and server, so an
 * answer holds only for the moment of the call. DirectorySettingButton opens and closes a menu and
 * shows or hides itself by the virtual NeedShowDirectorySetting, which both derived buttons
 * override. A refresh notification drives it; FolderSettingButton also polls, and AddServerScript
 * listens to three more events.
 */
#include "browser/toolbar/MenuButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/lists/FileScrollView.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

constexpr double RefreshSeconds = 0.25;

ChannelType Channel() {
    return ChannelScrollViewManager::Singleton()->CurChannelType();
}

ScrollViewType View() {
    return ScrollViewManager::Singleton()->CurScrollViewType();
}

bool IsAtHome() {
    return InterfaceAnimation::Singleton()->IsInHomeInterface();
}

// A missing path and an empty one both mean the top of the list, so value_or folds them together
// and the answer is false for either.
bool IsInsideFolderOf(ScrollViewType view) {
    return View() == view && !FileScrollViewManager::Singleton()->GetCurrentPath(view).value_or("").empty();
}

template <class Device>
std::shared_ptr<Device> BrowsedServer() {
    // The channel is tested before the device, so a device that is still current while another
    // channel shows gives null. Callers also read null as a server of some other kind.
    return Channel() == ChannelType::Network ? RecordCast<Device>(NetworkManager::Singleton()->CurDeviceInfo())
                                             : nullptr;
}

bool ShowsMedia() {
    const FileScrollView* view = FileScrollViewManager::Singleton()->GetFileScrollView(View());
    return view && view->ShowsMedia();
}

bool CanPin() {
    return (Channel() == ChannelType::Network && View() != ScrollViewType::NetworkDevices) ||
           IsInsideFolderOf(ScrollViewType::USB) || IsInsideFolderOf(ScrollViewType::Directory);
}

bool CanDeleteFiles() {
    using enum ChannelType;
    const ChannelType channel = Channel();
    const bool isLocal = channel == Home || channel == VrVideos || channel == LocalImages || channel == HiddenFiles;
    // Only an SMB server passes the cast, so deletion is not offered on a WebDAV one.
    const bool isSmbFolder = BrowsedServer<SMBDeviceInfo>() && View() == ScrollViewType::NetworkDirectory;
    return IsAtHome() && (isLocal || isSmbFolder) && ShowsMedia();
}

bool CanSignOut() {
    // An SMB server is answered for here and never reaches the WebDAV test. For SMB the name
    // "anonymous" means there is no account to leave; for WebDAV a missing or empty name does.
    if (const auto smb = BrowsedServer<SMBDeviceInfo>()) return smb->Username != "anonymous";
    const auto webDav = BrowsedServer<WebDavDeviceInfo>();
    return webDav && !webDav->Username.value_or("").empty();
}

bool CanRemoveServers() {
    return IsAtHome() && View() == ScrollViewType::NetworkDevices &&
           std::ranges::any_of(FileScrollViewManager::Singleton()->GetNeedShowList(View()),
                               [](const RecordPtr& server) { return IsRemovableServer(*server); });
}

bool Applies(FolderSettingButton::Entry entry) {
    using enum FolderSettingButton::Entry;
    switch (entry) {
        case HideFolder:
            return ChannelScrollViewManager::Singleton()->ShowHiddenFile() &&
                   IsInsideFolderOf(ScrollViewType::Directory);
        case Pin: return CanPin();
        case DeleteFiles: return CanDeleteFiles();
        case SwitchAccount: return BrowsedServer<SMBDeviceInfo>() != nullptr;
        case SignOut: return CanSignOut();
        case Unpin: return Channel() == ChannelType::Shortcut;
        case RemoveServers: return CanRemoveServers();
    }
    // The switch covers every entry without a default, so a compiler can warn when a new one has
    // no case. This line is left for values outside the enumeration.
    return false;
}

}  // namespace

void DirectorySettingButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &DirectorySettingButton::Refresh);
}

void DirectorySettingButton::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    _settingMenu->SetActive(false);
    _spriteButton->SetIsSelected(false, false);
}

void DirectorySettingButton::Refresh() {
    // The menu is not a child of the button, so hiding the button alone would leave it open. It is
    // closed first, at once and without the animation.
    _settingMenu->SetActive(false);
    _spriteButton->SetIsSelected(false);
    Object().SetActive(NeedShowDirectorySetting());
}

bool DirectorySettingButton::NeedShowDirectorySetting() const {
    using enum ChannelType;
    return Channel() != Youtube && Channel() != YouTubeSubscription && Channel() != YouTubeYou;
}

void DirectorySettingButton::OnButtonEntered() {
    // The tip would lie on the open menu.
    if (!_settingMenu->IsActiveSelf()) SpriteButtonWithTipBehaviour::OnButtonEntered();
}

void DirectorySettingButton::OnButtonClicked() {
    // OnButtonEntered only keeps a new tip from appearing, so one that is already up has to go
    // before the menu opens.
    if (_tipGo) _tipGo->SetActive(false);
    ShowSettingMenu(!_settingMenu->IsActiveSelf());
}

void DirectorySettingButton::ShowSettingMenu(bool show) {
    UIAnimations& animation = _settingMenu->Require<UIAnimations>();
    show ? animation.AppearAnimation() : animation.DisAppearAnimation();
    _spriteButton->SetIsSelected(show);
}

void FolderSettingButton::Awake() {
    DirectorySettingButton::Awake();
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &FolderSettingButton::NeedShowChildSetting);
}

void FolderSettingButton::OnEnable() {
    DirectorySettingButton::OnEnable();
    StartRoutine(FollowList());
}

// Applies reads state that can change without the one notification subscribed to, so the entries
// are checked again at each interval. The loop has no exit of its own.
Routine FolderSettingButton::FollowList() {
    for (;;) {
        co_await Delay(RefreshSeconds);
        NeedShowChildSetting();
    }
}

void FolderSettingButton::OnButtonClicked() {
    // The last poll may be up to one interval old, so the entries are worked out again before the
    // click is judged.
    NeedShowChildSetting();
    if (_spriteButton->IsDisabled()) {
        _spriteButton->SetIsSelected(false);
    } else {
        DirectorySettingButton::OnButtonClicked();
    }
}

bool FolderSettingButton::NeedShowDirectorySetting() const {
    return DirectorySettingButton::NeedShowDirectorySetting() && Channel() != ChannelType::Quillcast &&
           Channel() != ChannelType::PubRooms && View() != ScrollViewType::HiddenDirectory;
}

void FolderSettingButton::NeedShowChildSetting() {
    bool showsAny = false;
    for (const auto& [entry, object] : _childrenSettingGo) {
        object->SetActive(Applies(entry));
        showsAny |= object->IsActiveSelf();
    }
    _spriteButton->SetDisabled(!showsAny);
}

void AddServerScript::Awake() {
    DirectorySettingButton::Awake();
    const auto needShowButton = [this] { Object().SetActive(NeedShowDirectorySetting()); };
    ActionManager::OnIsDeviceInterfaceChanged.Subscribe(this, needShowButton);
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, needShowButton);
    ActionManager::OnChannelTypeChanged.Subscribe(this, needShowButton);
}

bool AddServerScript::NeedShowDirectorySetting() const {
    return View() == ScrollViewType::NetworkDevices && IsAtHome();
}

void AddServerScript::AddServer(ServerKind kind) {
    NetworkUIManager::OnShowLoginUI.Raise(kind, true);
    ShowSettingMenu(false);
}

}  // namespace RidizuZO
