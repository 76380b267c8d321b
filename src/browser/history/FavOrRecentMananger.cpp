/*
 * Joins the two history lists to the rest of the browser. Most calls go on to both scroll views,
 * because one row can carry a favourite time and a played time at once, and each view judges for
 * itself whether the row belongs to it. Events from elsewhere drive the mask and decide whether
 * the panel is active. The flag for network history lives here, and the list of recents reads it
 * back through the singleton when it filters.
 */
#include "browser/history/FavOrRecentMananger.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentScrollView.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "rooms/MultiPlayerManager.h"

namespace RidizuZO {

FavOrRecentMananger::FavOrRecentMananger(Ref<FavOrRecentScrollView> favourites, Ref<FavOrRecentScrollView> recents,
                                         Ref<SceneObject> mask)
    : _favScrollView(std::move(favourites)),
      _recentScrollView(std::move(recents)),
      _recentlyBlackMask(std::move(mask)) {}

void FavOrRecentMananger::SingletonAwake() {
    // Replaces the default of true before anything here can refilter, since
    // RecentlyScrollView::Admits takes its answer from this field and not from the settings.
    _showNetWorkHistory = PlayerPrefsSetting::GetShowNetWorkHistroy();

    ActionManager::OnTutorialShow.Subscribe(this, &FavOrRecentMananger::ShowRecentlyBackMask);
    ActionManager::OnSearchBarSelect.Subscribe(this, &FavOrRecentMananger::ShowRecentlyBackMask);
    // The file events fix the value themselves: both kinds of selecting raise the mask, and the
    // return to the normal state lowers it.
    ActionManager::OnFileDeleteSelecting.Subscribe(this, [this] { ShowRecentlyBackMask(true); });
    ActionManager::OnFileUnShortcutSelecting.Subscribe(this, [this] { ShowRecentlyBackMask(true); });
    ActionManager::OnFileNormalState.Subscribe(this, [this] { ShowRecentlyBackMask(false); });

    // The panel needs two conditions at once: a channel other than PubRooms, and no room entered.
    // Each of the two events brings news of one, so its handler asks for the other. Leaving a room
    // while PubRooms is the current channel thus keeps the panel hidden: the status is OutRoom,
    // but the channel test is false.
    ActionManager::OnChannelTypeChanged.Subscribe(this, [this](ChannelType channel) {
        Object().SetActive(channel != ChannelType::PubRooms && !MultiPlayerManager::Singleton()->IsInRoom());
    });
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this, [this](PlayerEnterRoomStatus status) {
        Object().SetActive(status == PlayerEnterRoomStatus::OutRoom &&
                           ChannelScrollViewManager::Singleton()->CurChannelType() != ChannelType::PubRooms);
    });
}

void FavOrRecentMananger::SetFavOrRecListFromDataBase() {
    _favScrollView->SetListFromDataBase();
    _recentScrollView->SetListFromDataBase();
}

void FavOrRecentMananger::UpdateFavOrRecList(const MediaPtr& media) {
    _favScrollView->UpdateList(media);
    _recentScrollView->UpdateList(media);
}

void FavOrRecentMananger::DeleteFavOrRecInfo(const std::string& address) {
    _favScrollView->DeleteFromCurrentList(address);
    _recentScrollView->DeleteFromCurrentList(address);
}

void FavOrRecentMananger::SetAllViewDataDirty() {
    _favScrollView->SetAllViewDataDirty();
    _recentScrollView->SetAllViewDataDirty();
}

RecordList FavOrRecentMananger::GetFavInfoList() const {
    return _favScrollView->GetNeedShowList();
}

RecordList FavOrRecentMananger::GetRecInfoList() const {
    return _recentScrollView->GetNeedShowList();
}

int FavOrRecentMananger::FavoriteListCount() const {
    return _favScrollView->GetNeedShowListCount();
}

int FavOrRecentMananger::RecentlyListCount() const {
    return _recentScrollView->GetNeedShowListCount();
}

void FavOrRecentMananger::SetShowNetWorkHistory(bool show) {
    // The exchange stores the new value before FilterList runs, which matters because the filter
    // reads this field through ShowNetWorkHistory. When the value is unchanged, neither the list
    // nor the setting is touched.
    if (std::exchange(_showNetWorkHistory, show) == show) return;
    _recentScrollView->FilterList();
    PlayerPrefsSetting::SetShowNetWorkHistory(show);
}

void FavOrRecentMananger::ShowRecentlyBackMask(bool show) {
    _recentlyBlackMask->SetActive(show);
}

void FavOrRecentMananger::DisableContentInteractable() {
    _favScrollView->DisableContentInteractable();
    _recentScrollView->DisableContentInteractable();
}

void FavOrRecentMananger::EnableContentInteractable() {
    _favScrollView->EnableContentInteractable();
    _recentScrollView->EnableContentInteractable();
}

}  // namespace RidizuZO
