/*
 * Remembers which tab each channel is on and works out from that which list is current. The tab
 * setters share a pattern: store the value, stop if it was the same, bring the current list type
 * up to date, then tell the listeners. That order matters, because listeners and reloads ask for
 * the current list type and would otherwise act on the old one. The two sort orders are kept in
 * the player's preferences as well. The rest shows or hides panels, the mask and the YouTube
 * account dialogs.
 */
#include "browser/ScrollViewManager.h"

#include "browser/FileScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/scene/SceneObject.h"
#include "shares/NetworkManager.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YouTubeAccount.h"

namespace RidizuZO {
namespace {

/// Stores a value, and says whether that changed anything.
template <class T>
bool Change(T& field, T value) {
    // `exchange` returns the old value, which is compared with the new one: Home over Home gives
    // false, Youtube360 over Home gives true. The setters return early on false, so repeating a
    // choice causes no reload and no event.
    return std::exchange(field, value) != value;
}

FileScrollViewManager& Lists() {
    return *FileScrollViewManager::Singleton();
}

/// Where the folders of a PC server start.
std::string RootPathOf(const DevicePtr& device) {
    // A device of none of these three kinds, or a PC without a known address, gives an empty path.
    if (const auto pc = RecordCast<QuillcastDeviceInfo>(device)) return pc->ip.value_or("");
    if (const auto pc = RecordCast<QuillcastServerInfo>(device)) return pc->Ip;
    return RecordCast<DLNADeviceInfo>(device) ? device->PathOrUrl : "";
}

}  // namespace

ScrollViewManager::ScrollViewManager(ChannelPanels panels, Ref<SceneObject> middleBlackMask)
    : _panels(std::move(panels)), _middleBlackMask(std::move(middleBlackMask)) {}

void ScrollViewManager::SingletonAwake() {
    // Added here because ScrollViewOf uses the network manager whatever the channel, even for
    // Home.
    Object().Add<NetworkManager>();
    LogHelper::Debug("AddComponent NetworkManager");
    // Written straight to the fields: the setters would store the preferences again and touch
    // lists that may not be ready.
    _curYoutubeSortType = PlayerPrefsSetting::GetYoutubeSortType();
    _curPubRoomSortType = PlayerPrefsSetting::GetPubRoomSortType();
    ActionManager::OnTutorialShow.Subscribe(this, &ScrollViewManager::ShowMiddleBlackMask);
}

void ScrollViewManager::Start() {
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

// Only computes the answer from the tabs and the network state; making it current is left to the
// caller.
ScrollViewType ScrollViewManager::ScrollViewOf(ChannelType channel) const {
    using enum ScrollViewType;
    const NetworkManager& network = *NetworkManager::Singleton();
    switch (channel) {
        case ChannelType::Home: return _currentHomeChannelTab == HomeChannelTab::Directory ? Directory : AllFiles;
        case ChannelType::VrVideos: return VrVideos;
        case ChannelType::LocalImages: return LocalImage;
        case ChannelType::USB: return USB;
        case ChannelType::HiddenFiles:
            return _currentHideTab == HideChannelTab::Directory ? HiddenDirectory : HiddenFiles;
        case ChannelType::Shortcut: return Shortcut;
        // The devices are listed until one is opened, then its folders.
        case ChannelType::Network: return network.IsDeviceInterface() ? NetworkDevices : NetworkDirectory;
        case ChannelType::Quillcast:
            // Without a chosen device the file tab has no say, and the list of devices is shown.
            if (!network.CurQuillcastDevice()) return Quillcast;
            return _currentQuillcastFileTab == QuillcastFileTab::Directory ? QuillcastDirectory : QuillcastAllFiles;
        case ChannelType::Youtube:
            if (_currentYoutubeTab == YoutubeChannelTab::Home) return YoutubeHome;
            // Takes in each remaining tab, so Null also leads to the search list.
            return _currentYoutubeTab == YoutubeChannelTab::Youtube360 ? Youtube360 : YoutubeSearch;
        case ChannelType::YouTubeSubscription:
            return _currentYoutubeSubscriptionTab == YoutubeSubscriptionTab::Channles ? YoutubeSubscriptionChannels
                                                                                      : YoutubeSubscriptionVideos;
        case ChannelType::YouTubeYou: return YouTubeYou;
        case ChannelType::PubRooms: return PubRooms;
    }
    // For a channel value that no case names, the current list stays.
    return _curScrollViewType;
}

void ScrollViewManager::ShowCorrespondView(ChannelType channel) {
    // Also switches the others off, so a channel without a panel leaves them all hidden.
    for (const auto& [owner, panel] : _panels) panel->SetActive(owner == channel);
}

void ScrollViewManager::SetCurrentHomeChannelTab(HomeChannelTab tab) {
    if (!Change(_currentHomeChannelTab, tab)) return;
    SetScrollViewByChannel(ChannelType::Home);
    LogHelper::Info("CurrentHomeChannelTab: {}", tab);
    // Relies on the list type set above: with the old type the list just left would be read again.
    Lists().SetFileListFromDBAndUpdate(_curScrollViewType);
    ActionManager::OnCurrentHomeChannelTabChanged.Raise(tab);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void ScrollViewManager::SetCurrentHideTab(HideChannelTab tab) {
    if (!Change(_currentHideTab, tab)) return;
    SetScrollViewByChannel(ChannelType::HiddenFiles);
    // Here the listeners hear of the tab before the list is reloaded, whereas for the home tab
    // they hear of it afterwards.
    ActionManager::OnCurrentHideTabChanged.Raise(tab);
    LogHelper::Info("CurrentHideTab: {}", tab);
    Lists().SetFileListFromDBAndUpdate(_curScrollViewType);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void ScrollViewManager::SetCurrentYoutubeTab(YoutubeChannelTab tab) {
    if (!Change(_currentYoutubeTab, tab)) return;
    SetScrollViewByChannel(ChannelType::Youtube);
    // Null is no tab that the user sees, so a change to it leaves the search as it is.
    if (tab != YoutubeChannelTab::Null) SearchContentManager::OnSearchScrollViewClose();
    // FileScrollViewManager answers this by showing just the current one of the three YouTube
    // lists, so the list type must be right by now. It does not reload them.
    ActionManager::OnCurrentYoutubeTabChanged.Raise(tab);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
    LogHelper::Info("CurrentYoutubeTab: {}", tab);
}

void ScrollViewManager::SetCurrentYoutubeSubscriptionTab(YoutubeSubscriptionTab tab) {
    if (!Change(_currentYoutubeSubscriptionTab, tab)) return;
    SetScrollViewByChannel(ChannelType::YouTubeSubscription);
    // Likewise makes FileScrollViewManager swap the two subscription lists by the current type.
    ActionManager::OnCurrentSubscriptionTabChanged.Raise(tab);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
    LogHelper::Info("CurrentSubscriptionTab: {}", tab);
}

void ScrollViewManager::SetCurrentQuillcastFileTab(QuillcastFileTab tab) {
    if (!Change(_currentQuillcastFileTab, tab)) return;
    const bool showsFolders = tab == QuillcastFileTab::Directory;
    // Set directly and not through ScrollViewOf, which would answer with the device list while no
    // device is chosen.
    _curScrollViewType = showsFolders ? ScrollViewType::QuillcastDirectory : ScrollViewType::QuillcastAllFiles;
    // An empty path means that no folder has been opened yet, so the view starts at the device's
    // root. A path that is already there is kept, and an absent one, for want of a list, does not
    // equal "" and is left alone.
    if (showsFolders && Lists().GetCurrentPath(_curScrollViewType) == "") {
        Lists().SetCurrentPath(_curScrollViewType, RootPathOf(NetworkManager::Singleton()->CurQuillcastDevice()));
    }
    OnQuillcastFileTabChanged.Raise(tab);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void ScrollViewManager::SetCurrentGlobalPage(GlobalPageType page) {
    if (Change(_currentGlobalPage, page)) ActionManager::OnCurrentGlobalPageChanged.Raise(page);
}

void ScrollViewManager::SetCurrentYoutubeSortType(YoutubeSortType order) {
    if (!Change(_curYoutubeSortType, order)) return;
    // The old row means nothing in the new order, so the list goes to its top before it is read
    // again. Both calls act on whichever list is current.
    Lists().MoveToPos(_curScrollViewType, 0);
    Lists().SetFileListFromDBAndUpdate(_curScrollViewType);
    PlayerPrefsSetting::SetYoutubeSortType(order);
    LogHelper::Info("CurrentYoutubeSortType :{}", order);
}

void ScrollViewManager::SetCurrentPubRoomSortType(PubRoomSortType order) {
    if (!Change(_curPubRoomSortType, order)) return;
    PlayerPrefsSetting::SetPubRoomSortType(order);
    // The rooms already held are put in the new order without reading them again, unlike the
    // YouTube videos above.
    Lists().ReSortCurrentFileList(_curScrollViewType, false);
    LogHelper::Info("CurrentPubRoomSortType :{}", order);
}

RecordList ScrollViewManager::GetShortCutFile() {
    return DataBaseManager::Singleton()->GetAllDirectoryByColumn(DBDirectoryTableColumn::ShortCutFile, true, true);
}

bool ScrollViewManager::IsShortCutDirectory(std::string_view path) {
    // Matches the whole address, so a folder inside a shortcut does not count. Each call asks the
    // library anew, which makes it costly inside a loop.
    return std::ranges::any_of(GetShortCutFile(), [&](const RecordPtr& folder) { return folder->PathOrUrl == path; });
}

void ScrollViewManager::ShowMiddleBlackMask(bool show) {
    _middleBlackMask->SetActive(show);
}

void ScrollViewManager::ShowYouTubeLoginUI() {
    // Does nothing when an account is already signed in; the sign-out counterpart logs an error
    // when there is none.
    if (YouTubeAccount::CurrentYouTubeLoginState != YouTubeLoginState::SUCCESS)
        YouTubeAccount::OnShowLoginUI.Raise(true);
}

void ScrollViewManager::HideYoutubeLoginUI() {
    YouTubeAccount::OnShowLoginUI.Raise(false);
}

void ScrollViewManager::ShowYouTubeSignOutUI() {
    if (YouTubeAccount::CurrentYouTubeLoginState == YouTubeLoginState::SUCCESS) {
        YouTubeAccount::OnShowSignOutUI.Raise();
    } else {
        // The state is loaded a second time for the message, so it can differ from the one just
        // tested if a login ends in between.
        LogHelper::Error("ShowYouTubeLoginUI Failed,currentLoginState:{}",
                         YouTubeAccount::CurrentYouTubeLoginState.load());
    }
}

}  // namespace RidizuZO
