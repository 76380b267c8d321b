#include "rooms/friends/AddFriendsScrollView.h"

#include "rooms/friends/AddFriendTitleItem.h"
#include "rooms/friends/PlayerItemEvent.h"

namespace RidizuZO {

void AddFriendsScrollView::Awake() {
    auto& rooms = *MultiPlayerManager::Singleton();
    rooms.OnGetFriendRequestList.Subscribe(this, &AddFriendsScrollView::UpdateRequestListUI);
    rooms.OnGetPlatFormFriendList.Subscribe(this, &AddFriendsScrollView::UpdatePlatformFriendsListUI);
    _slots.friendsRequestBOX->SetActive(false);
    _slots.mayKnowBOX->SetActive(false);
    _slots.dotImage->SetActive(false);
    if (rooms.LastFriendRequests()) UpdateRequestListUI(*rooms.LastFriendRequests());
}

void AddFriendsScrollView::OnEnable() {
    UpdatePlatformFriendsListUI(MultiPlayerManager::Singleton()->PlatFormFriends);
    SetImageBackgroundStatus();
}

void AddFriendsScrollView::UpdateRequestListUI(const std::vector<std::shared_ptr<PlayerInfo>>& requests) {
    _friendRequestCount = static_cast<int>(requests.size());
    _slots.friendsRequestBOX->SetActive(_friendRequestCount > 0);
    _slots.dotImage->SetActive(_friendRequestCount > 0);

    std::vector<std::string> uids;
    for (const auto& request : requests) uids.push_back(request->uid.value_or(""));
    for (auto it = _currentViewDataDic.begin(); it != _currentViewDataDic.end();) {
        if (std::ranges::find(uids, it->first) != uids.end()) {
            ++it;
            continue;
        }
        if (it->second) it->second->Object().Parent()->Destroy();
        it = _currentViewDataDic.erase(it);
    }
    // A uid that has a tile keeps it, with its first record, so that a sent answer stays in sight until the poll.
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const std::string& uid = uids[index];
        if (_currentViewDataDic.contains(uid)) continue;
        SceneObject& tile = _slots.friendsRequestItemPar->AddChild("PlayerItem", BuildPlayerItem);
        tile.SetSiblingIndex(static_cast<int>(index));
        PlayerItemEvent& item = *tile.GetInChildren<PlayerItemEvent>();
        item.Fill(requests[index], ScrollViewType::AddFriends);
        _currentViewDataDic[uid] = item;
    }
    SetImageBackgroundStatus();
    RefreshUILayout();
}

void AddFriendsScrollView::UpdatePlatformFriendsListUI(const std::vector<std::int64_t>& uids) {
    for (const std::int64_t uid : uids) {
        if (std::ranges::find(_platFormFriendIDs, uid) != _platFormFriendIDs.end()) continue;
        _platFormFriendIDs.push_back(uid);
        MultiPlayerManager::Singleton()->RequestUserProfile(
            std::to_string(uid), [view = Ref(*this), uid](const std::shared_ptr<PlayerInfo>& player) {
                if (!view) return;
                ++view->_platformFriendsCount;
                view->_slots.mayKnowBOX->SetActive(true);
                SceneObject& tile = view->_slots.mayKnowsItemPar->AddChild("PlayerItem", BuildPlayerItem);
                // In the order of the ids, whatever the order of the answers.
                const auto position =
                    std::ranges::find(view->_platFormFriendIDs, uid) - view->_platFormFriendIDs.begin();
                tile.SetSiblingIndex(static_cast<int>(position));
                tile.GetInChildren<PlayerItemEvent>()->Fill(player, ScrollViewType::MayKnowFriend);
                view->SetImageBackgroundStatus();
                view->RefreshUILayout();
            });
    }
}

void AddFriendsScrollView::RefreshUILayout() {
    // A folded section stays folded: its arrow says so, and its tiles show once the user unfolds it.
    for (const Ref<SceneObject>& section : {_slots.friendsRequestBOX, _slots.mayKnowBOX}) {
        if (AddFriendTitleItem* header = section->GetInChildren<AddFriendTitleItem>()) header->UpdateItemHeight();
    }
}

void AddFriendsScrollView::SetImageBackgroundStatus() {
    _slots.imageBackGround->SetActive(_platformFriendsCount == 0 && _friendRequestCount == 0);
}

}  // namespace RidizuZO
