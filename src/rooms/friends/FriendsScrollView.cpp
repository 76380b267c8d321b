/*
 * Shows a player list of any length through a small window of tiles: on each update the rows in
 * sight are worked out from the scroll offset, and tiles are made, moved, refilled or dropped to
 * match. Data flows from the full list through the name filter into the shown list, which the
 * window reads by index. The friends' list fills the full list from its own table of profiles kept
 * by uid. Replies change that table and raise a flag, and the next update sorts once before it
 * draws.
 */
#include "rooms/friends/FriendsScrollView.h"

#include <unordered_set>

#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "rooms/friends/PlayerItemEvent.h"

namespace RidizuZO {
namespace {

/// Case-blind, for the letters that have a case.
std::string Folded(std::string_view text) {
    return utf8::ToLower(text);
}

// The caller folds the search text once for the whole pass, so it must arrive folded. A missing
// name or remark does not match.
bool Holds(const OptionalText& text, const std::string& folded) {
    return text && Folded(*text).find(folded) != std::string::npos;
}

}  // namespace

void FriendsOrAddFriendScrollView::SetList(std::vector<std::shared_ptr<PlayerInfo>> players) {
    _friendsOrAddFriendsList = std::move(players);
    FilterList();
}

void FriendsOrAddFriendScrollView::FilterList() {
    _needShowList.clear();
    const std::string folded = Folded(_fliterText);
    for (const auto& player : _friendsOrAddFriendsList) {
        if (!_needFliter || Holds(player->name, folded) || Holds(player->remark, folded))
            _needShowList.push_back(player);
    }
    if (_slots.imageBackGround) _slots.imageBackGround->SetActive(_needShowList.empty());
    SetEmptyNotice();
}

void FriendsOrAddFriendScrollView::SetEmptyNotice() {
    SceneObject* notice = _slots.imageBackGround.Get();
    SceneObject* icon = notice ? notice->Find("Icon") : nullptr;
    SceneObject* title = notice ? notice->Find("Title") : nullptr;
    SceneObject* text = notice ? notice->Find("Text") : nullptr;
    if (!icon || !title || !icon->Get<Image>() || !title->Get<Text>()) return;
    Image& image = *icon->Get<Image>();
    Text& caption = *title->Get<Text>();
    // The notice's own look is saved before its first replacement and not again, since a later
    // pass may find the search look in its place.
    if (!_emptyLook) _emptyLook.emplace(image.GetSprite(), caption.GetCaption());
    image.SetSprite(_needFliter ? Sprite("search"_icon) : _emptyLook->first);
    caption.SetText(_needFliter ? Caption("Channel AddFriends No Result"_term) : _emptyLook->second);
    if (text) text->SetActive(!_needFliter);
}

void FriendsOrAddFriendScrollView::FliterFriendList(const std::string& text) {
    _needFliter = true;
    _fliterText = text;
    FilterList();
}

void FriendsOrAddFriendScrollView::StopFliterFrienfList() {
    _needFliter = false;
    _fliterText.clear();
    FilterList();
}

void FriendsOrAddFriendScrollView::Update() {
    UpdateUIList();
}

void FriendsScrollView::Update() {
    // Profiles come one by one, a hundred in a reply: the list is sorted once for all of them.
    if (std::exchange(_needsSort, false)) SortAndSetFriendsList();
    FriendsOrAddFriendScrollView::Update();
}

void FriendsOrAddFriendScrollView::UpdateUIList() {
    RectTransform& content = _slots.scrollRect->Content();
    const float step = ItemHeight + ItemSpacing;
    // A row takes 72 + 4 = 76 units, so an offset of 200 gives 200 / 76 = 2.6, row 2, and rows 2
    // to 13 are live in a long list. A negative offset is held at row 0.
    const int firstRow = std::max(0, static_cast<int>(content.AnchoredPosition().y / step));
    const int first = firstRow;
    // An empty list gives last = -1: no row is placed, and the old tiles are dropped.
    const int last = std::min(ListCount(), first + MaxRowNum) - 1;

    std::unordered_map<std::string, std::shared_ptr<PlayerInfo>> window;
    for (int index = first; index <= last; ++index) {
        const auto& player = _needShowList[static_cast<std::size_t>(index)];
        window.try_emplace(player->uid.value_or(""), player);
    }
    // A player who left the window loses the tile; one who changed keeps it and is filled again.
    for (auto it = _currentViewDataDic.begin(); it != _currentViewDataDic.end();) {
        const auto found = window.find(it->first);
        if (found == window.end()) {
            if (it->second.tile) it->second.tile->Object().Destroy();
            it = _currentViewDataDic.erase(it);
            continue;
        }
        // Compared by value, so a refreshed profile with the same content costs no refill.
        if (!(*found->second == *it->second.info)) {
            it->second.info = found->second;
            it->second.isDirty = true;
        }
        ++it;
    }
    for (int index = first; index <= last; ++index) {
        const auto& player = _needShowList[static_cast<std::size_t>(index)];
        auto [entry, isNew] = _currentViewDataDic.try_emplace(player->uid.value_or(""));
        if (isNew) {
            SceneObject& tile = content.Object().AddChild("PlayerItem", BuildPlayerItem);
            RectTransform& rect = RectOf(tile);
            rect.SetAnchors({0, 1}, {1, 1});
            rect.SetPivot({0.5f, 0.5f});
            rect.SetSizeDelta({0, ItemHeight});
            entry->second = {.tile = *tile.GetInChildren<PlayerItemEvent>(), .info = player};
        }
        if (entry->second.tile) {
            // Set again for tiles that stay, because a filter or a sort can change a player's row.
            // The pivot is the middle, so row 2 sits at -(36 + 76 * 2) = -188.
            RectOf(*entry->second.tile->Object().Parent())
                .SetAnchoredPosition({0, -(ItemHeight / 2 + step * static_cast<float>(index))});
        }
    }
    for (auto& [uid, data] : _currentViewDataDic) {
        if (!data.isDirty || !data.tile) continue;
        data.isDirty = false;
        data.tile->Fill(data.info, _scrollViewType);
    }
    const int count = ListCount();
    // Three players need 72 * 3 + 4 * 2 = 224, as no gap follows the last row. A shorter list
    // still gets the viewport's height.
    const float height = count == 0 ? 0 : ItemHeight * static_cast<float>(count) + ItemSpacing * (count - 1);
    const float viewHeight = _slots.scrollRect->Viewport().LocalRect().height;
    content.SetSizeDelta({content.SizeDelta().x, std::max(height, viewHeight)});
}

void FriendsScrollView::Awake() {
    auto& rooms = *MultiPlayerManager::Singleton();
    rooms.OnGetFriendsList.Subscribe(this, &FriendsScrollView::UpdateFriendListUI);
    rooms.OnGetPlayerInfo.Subscribe(this, &FriendsScrollView::OnFriendInfoReceived);
    // A list that arrived before this view subscribed is taken from the stored copy, as its event
    // was missed.
    if (rooms.LastFriendList()) UpdateFriendListUI(*rooms.LastFriendList());
}

void FriendsScrollView::OnEnable() {
    StartRoutine(PollFriendsInfo());
}

// Brings the table in line with the new uids: those no longer listed go, new ones are asked for in
// one request, and the rest keep their profile and order. A uid given twice is added once.
void FriendsScrollView::UpdateFriendListUI(const std::vector<std::string>& uids) {
    const std::unordered_set<std::string> listed(uids.begin(), uids.end());
    std::erase_if(_allFriendsInfo, [&](const auto& entry) { return !listed.contains(entry.first); });
    std::vector<std::string> added;
    for (const std::string& uid : uids) {
        if (_allFriendsInfo.contains(uid)) continue;
        _allFriendsInfo[uid] = {.askedAt = Clock::Now(), .info = nullptr, .order = _nextOrder++};
        added.push_back(uid);
    }
    if (!added.empty()) MultiPlayerManager::Singleton()->GetFriendsInfo(added);
    _needsSort = true;
}

void FriendsScrollView::OnFriendInfoReceived(const std::shared_ptr<PlayerInfo>& player) {
    if (player && player->uid) {
        // Only friends: a profile of someone else comes with the same event.
        if (const auto known = _allFriendsInfo.find(*player->uid); known != _allFriendsInfo.end()) {
            known->second.askedAt = Clock::Now();
            known->second.info = player;
        }
    }
    _needsSort = true;
}

// Friends whose profile has not arrived are left out of both the shown list and AllFriendsDic, so
// CheckIsFriend is false for them until then.
void FriendsScrollView::SortAndSetFriendsList() {
    std::vector<const Known*> known;
    for (const auto& [uid, entry] : _allFriendsInfo) {
        if (entry.info) known.push_back(&entry);
    }
    std::ranges::sort(known, {}, &Known::order);
    std::vector<std::shared_ptr<PlayerInfo>> friends;
    AllFriendsDic.clear();
    for (const Known* entry : known) {
        friends.push_back(entry->info);
        AllFriendsDic[*entry->info->uid] = entry->info;
    }
    // Stable, so the order holds within each half: A offline, B and C online becomes B, C, A. A
    // friend who is online but not visible goes with the offline ones.
    std::ranges::stable_partition(friends, [](const auto& player) { return player->online && player->visible; });
    SetList(std::move(friends));
}

Routine FriendsScrollView::PollFriendsInfo() {
    while (true) {
        co_await Delay(MultiPlayerManager::PollingInterval);
        if (_allFriendsInfo.empty()) continue;
        // The least recently refreshed first; a tie goes to the smaller uid, as the table is ordered.
        auto oldest =
            std::ranges::min_element(_allFriendsInfo, {}, [](const auto& entry) { return entry.second.askedAt; });
        // Stamped at the request, not only at the reply, so a friend whose reply never comes does
        // not keep the others from their turn.
        oldest->second.askedAt = Clock::Now();
        MultiPlayerManager::Singleton()->GetFriendInfo(oldest->first);
    }
}

}  // namespace RidizuZO
