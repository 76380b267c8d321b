/*
 * Looks up a player by a typed display id and shows the outcome in place of the request list. A
 * submit swaps the list for the searching placeholder and sends one numbered query, whose answer
 * leaves either a result tile or the no-result background. Cancelling, or disabling the bar,
 * clears the field and brings the list back.
 */
#include "rooms/friends/FindFriendScript.h"

#include "foundation/LogHelper.h"
#include "rooms/Tips.h"
#include "rooms/friends/PlayerItemEvent.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {

void FindFriendScript::Awake() {
    _slots.findButton->OnButtonClicked.Subscribe(this, [this] { OnSubmit(_slots.field->text()); });
    _slots.clearButton->OnButtonClicked.Subscribe(this, &FindFriendScript::OnCancel);
    _slots.field->onSubmit.Subscribe(this, &FindFriendScript::OnSubmit);
    _slots.field->onValueChanged.Subscribe(
        this, [this](const std::string& text) { _slots.clearButton->Object().SetActive(!text.empty()); });
    _slots.clearButton->Object().SetActive(false);
    _slots.searchingPlaceholder->SetActive(false);
    _slots.noResultBackGround->SetActive(false);
}

void FindFriendScript::OnDisable() {
    // At the end the panel may go before its bar.
    if (_slots.field && _slots.clearButton && _slots.searchingPlaceholder && _slots.noResultBackGround &&
        _slots.addFriendScrollView)
        OnCancel();
}

void FindFriendScript::OnSubmit(const std::string& typed) {
    std::string displayId = typed;
    // Spaces go before the length is checked: "123 456" is looked up as "123456", while "12 345"
    // leaves five characters and returns with the view unchanged.
    std::erase_if(displayId, [](char c) { return c == ' '; });
    if (displayId.size() < MinIdLength) return;
    // The tile goes by way of the component's parent, so BuildPlayerItem must keep that component
    // exactly one level below the tile's root.
    if (_player) _player->Object().Parent()->Destroy();
    _slots.field->DeactivateInputField();
    _slots.addFriendScrollView->SetActive(false);
    _slots.searchingPlaceholder->SetActive(true);
    _slots.noResultBackGround->SetActive(false);
    _slots.clearButton->Object().SetActive(true);
    LogHelper::Info("Search Friend ID : {}", displayId);
    // If search 1 is still out when search 2 starts, its answer finds _search at 2 and is dropped.
    const int search = ++_search;
    MultiPlayerManager::Singleton()->FindFriend(
        displayId,
        [view = Ref(*this), search](const std::string& reply) {
            if (view && view->_search == search) view->DealSearchResult(reply);
        },
        [view = Ref(*this), search](int status) {
            if (view && view->_search == search) view->DealSearchFailure(status);
        });
}

void FindFriendScript::DealSearchResult(const std::string& reply) {
    _slots.searchingPlaceholder->SetActive(false);
    const auto player = deviceapi::ReadProfile(reply);
    if (player) LogHelper::Info("SearchResult UserProfile Response: {}", reply);
    // A reply that gives no profile counts as a failure with status 0, which is not 404 and so
    // shows the error tip.
    if (!player) return DealSearchFailure(0);
    SceneObject& tile = _slots.content->AddChild("PlayerItem", BuildPlayerItem);
    _player = *tile.GetInChildren<PlayerItemEvent>();
    _player->Fill(player, ScrollViewType::FindFriends);
}

void FindFriendScript::DealSearchFailure(int status) {
    _slots.searchingPlaceholder->SetActive(false);
    _slots.noResultBackGround->SetActive(true);
    if (status == 404) {
        rooms::ShowTip("没有找到搜索结果"_term);
    } else {
        rooms::ShowTip("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error,
                       std::to_string(status));
    }
}

void FindFriendScript::OnCancel() {
    // Moves the number on without a new query, so that an answer still on its way cannot add a
    // tile over the restored list.
    ++_search;
    if (_player) _player->Object().Parent()->Destroy();
    _slots.field->SetText("");
    _slots.field->DeactivateInputField();
    _slots.clearButton->Object().SetActive(false);
    _slots.searchingPlaceholder->SetActive(false);
    _slots.noResultBackGround->SetActive(false);
    _slots.addFriendScrollView->SetActive(true);
}

}  // namespace RidizuZO
