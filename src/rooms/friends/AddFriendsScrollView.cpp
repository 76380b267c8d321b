/*
 * Shows friend requests and platform friends as two sections of tiles in one scroll view. Requests
 * are virtualised: UpdateRequestListUI stores the records and sizes the list for all rows, and
 * PlaceRequestTiles, run then and in each Update, gives tiles only to the rows in view, reusing
 * those that left it. Tiles are keyed by uid, and answers are kept in _answered apart from them,
 * so that a mark survives scrolling. Platform friends get one lasting tile each, added when their
 * profile arrives.
 */
#include "rooms/friends/AddFriendsScrollView.h"

#include "platform/ui/controls/ScrollRect.h"
#include "rooms/friends/AddFriendTitleItem.h"
#include "rooms/friends/PlayerItemEvent.h"

namespace RidizuZO {

void AddFriendsScrollView::Awake() {
    auto& rooms = *MultiPlayerManager::Singleton();
    _scrollRect = _slots.friendsRequestBOX->GetInParent<ScrollRect>();
    rooms.OnGetFriendRequestList.Subscribe(this, &AddFriendsScrollView::UpdateRequestListUI);
    rooms.OnGetPlatFormFriendList.Subscribe(this, &AddFriendsScrollView::UpdatePlatformFriendsListUI);
    _slots.friendsRequestBOX->SetActive(false);
    _slots.mayKnowBOX->SetActive(false);
    _slots.dotImage->SetActive(false);
    // A list that arrived before the subscription above raises no event here, so the last one is
    // applied by hand.
    if (rooms.LastFriendRequests()) UpdateRequestListUI(*rooms.LastFriendRequests());
}

// The whole list is passed on each enabling; ids seen before are skipped there.
void AddFriendsScrollView::OnEnable() {
    UpdatePlatformFriendsListUI(MultiPlayerManager::Singleton()->PlatFormFriends);
    SetImageBackgroundStatus();
}

// Runs each frame because scrolling changes the rows in view, and because tiles that ran out of
// time are still to be made.
void AddFriendsScrollView::Update() {
    PlaceRequestTiles();
}

void AddFriendsScrollView::UpdateRequestListUI(const std::vector<std::shared_ptr<PlayerInfo>>& requests) {
    _friendRequestCount = static_cast<int>(requests.size());
    _slots.friendsRequestBOX->SetActive(_friendRequestCount > 0);
    _slots.dotImage->SetActive(_friendRequestCount > 0);

    // A uid has one row, that of its first record, as it has one tile.
    std::unordered_set<std::string> uids(requests.size());
    std::unordered_set<std::string> stillAnswered;
    _needShowList.clear();
    for (const auto& request : requests) {
        const std::string uid = request->uid.value_or("");
        // Records without a uid share one key, so only the first of them gets a row.
        if (!uids.insert(uid).second) continue;
        _needShowList.push_back(request);
        if (_answered.contains(uid)) stillAnswered.insert(uid);
    }
    // Only answers whose uid is still listed are kept; one that leaves the list and later returns
    // starts unanswered.
    _answered = std::move(stillAnswered);
    // The height covers rows without tiles too, and must be set before PlaceRequestTiles, which
    // measures this rectangle to find the rows in view.
    RectOf(*_slots.friendsRequestItemPar).SetHeight(std::max(0.0f, _layout.ContentHeight(RequestCount())));
    SetImageBackgroundStatus();
    RefreshUILayout();
    PlaceRequestTiles();
}

// Gives a half-open range of row indexes, first included and last not; {0, 0} when nothing shows.
std::pair<int, int> AddFriendsScrollView::RowsInView() const {
    const int count = RequestCount();
    if (count == 0 || !_scrollRect || !_slots.friendsRequestItemPar->IsActive()) return {0, 0};
    SceneObject& items = *_slots.friendsRequestItemPar;
    // The top and the bottom of a rectangle, in the list's own space.
    const auto edges = [&items](const RectTransform& rect) {
        const Rect local = rect.LocalRect();
        const auto y = [&](float localY) {
            return items.InverseTransformPoint(rect.Object().TransformPoint({local.x, localY, 0})).y;
        };
        return std::pair{y(local.y + local.height), y(local.y)};
    };
    const auto [listTop, listBottom] = edges(RectOf(items));
    const auto [viewTop, viewBottom] = edges(_scrollRect->Viewport());
    const auto [sectionTop, sectionBottom] = edges(RectOf(*_slots.friendsRequestBOX));
    // With y pointing up, the overlap of the three starts at the lowest top and ends at the
    // highest bottom. With tops at 0 for the list, -300 for the viewport and 50 for the section,
    // shownTop is -300, and the first row is the one 300 units below the list's top.
    const float shownTop = std::min({listTop, viewTop, sectionTop});
    const float shownBottom = std::max({listBottom, viewBottom, sectionBottom});
    if (!(shownTop > shownBottom)) return {0, 0};
    const int first = std::min(_layout.TopRow(listTop - shownTop), count);
    // The row at the lower edge is itself in view, hence the + 1. Since first is already held to
    // count, the clamp's bounds stay in order.
    const int last = std::clamp(_layout.TopRow(listTop - shownBottom) + 1, first, count);
    return {first, last};
}

void AddFriendsScrollView::PlaceRequestTiles() {
    const auto [start, end] = RowsInView();
    _layout.itemSize.x = RectOf(*_slots.friendsRequestItemPar).Width();

    std::unordered_set<std::string> inView;
    for (int index = start; index < end; ++index) inView.insert(_needShowList[std::size_t(index)]->uid.value_or(""));
    // Tiles out of view go to the pool before new ones are taken, so a row scrolling in can reuse
    // one that scrolled out in the same pass. An entry whose tile no longer exists is just
    // dropped.
    std::erase_if(_currentViewDataDic, [&](const auto& entry) {
        if (inView.contains(entry.first)) return false;
        const Ref<PlayerItemEvent>& tile = entry.second;
        if (tile) {
            tile->Object().Parent()->SetActive(false);
            _tileObjectPool.push_back(tile);
        }
        return true;
    });

    // New tiles are made from the top of the view down, as many as the frame allows; the rest come in the next frames.
    const auto deadline = std::chrono::steady_clock::now() + StepBudget;
    _isFilled = true;
    for (int index = start; index < end; ++index) {
        const std::shared_ptr<PlayerInfo>& record = _needShowList[std::size_t(index)];
        const std::string uid = record->uid.value_or("");
        auto entry = _currentViewDataDic.find(uid);
        if (entry == _currentViewDataDic.end()) {
            PlayerItemEvent* tile = TakeTile(deadline);
            if (!tile) {
                _isFilled = false;
                // Goes on rather than stopping, since later rows may already have tiles that need
                // placing.
                continue;
            }
            // A uid keeps the record that its tile was filled with while the tile is in view.
            tile->Fill(record, ScrollViewType::AddFriends);
            // The mark comes from _answered, as the tile may be new or may have served another uid
            // before.
            if (_answered.contains(uid)) tile->ShowAnswered();
            entry = _currentViewDataDic.emplace(uid, *tile).first;
        }
        // Done for tiles already in view as well, since a new list can move a uid to another row.
        if (entry->second) _layout.Place(*entry->second->Object().Parent(), index);
    }
}

// Prefers a pooled tile, which is handed out even after the deadline; only building a new one is
// subject to it. Null means that the time is up, and the caller leaves the row for a later frame.
PlayerItemEvent* AddFriendsScrollView::TakeTile(std::chrono::steady_clock::time_point deadline) {
    if (!_tileObjectPool.empty()) {
        Ref<PlayerItemEvent> tile = std::move(_tileObjectPool.back());
        _tileObjectPool.pop_back();
        // The pooled tile was destroyed meanwhile; try the next. Each call removes one, so this
        // ends.
        if (!tile) return TakeTile(deadline);
        tile->Object().Parent()->SetActive(true);
        return tile.Get();
    }
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    SceneObject& item = _slots.friendsRequestItemPar->AddChild("PlayerItem", BuildPlayerItem);
    PlayerItemEvent& tile = *item.GetInChildren<PlayerItemEvent>();
    // Subscribed once, when built: a tile keeps its subscription through the pool, and subscribing
    // on each reuse would repeat it.
    tile.OnRequestAnswered.Subscribe(this, &AddFriendsScrollView::OnRequestAnswered);
    return &tile;
}

void AddFriendsScrollView::OnRequestAnswered(const std::string& uid) {
    // Recorded first, so that the answer is kept even when the uid has no tile in view.
    _answered.insert(uid);
    const auto entry = _currentViewDataDic.find(uid);
    if (entry != _currentViewDataDic.end() && entry->second) entry->second->ShowAnswered();
}

void AddFriendsScrollView::UpdatePlatformFriendsListUI(const std::vector<std::int64_t>& uids) {
    for (const std::int64_t uid : uids) {
        if (std::ranges::find(_platFormFriendIDs, uid) != _platFormFriendIDs.end()) continue;
        // Noted before the profile is asked for, so that another call while the answer is pending
        // does not ask again.
        _platFormFriendIDs.push_back(uid);
        MultiPlayerManager::Singleton()->RequestUserProfile(
            std::to_string(uid), [view = Ref(*this), uid](const std::shared_ptr<PlayerInfo>& player) {
                // The answer may come after the view is gone, which the Ref tells.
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
    // The background stands in for an empty tab: one platform friend's tile or one request hides
    // it.
    _slots.imageBackGround->SetActive(_platformFriendsCount == 0 && _friendRequestCount == 0);
}

}  // namespace RidizuZO
