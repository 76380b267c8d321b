/*
 * Passes the field's text to the friends list as its name filter, and takes the filter off when
 * the text is empty or the search is cancelled.
 */
#include "rooms/friends/FriendsSearchScript.h"

#include "rooms/friends/FriendsScrollView.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {

void FriendsSearchScript::Awake() {
    _field->onValueChanged.Subscribe(this, &FriendsSearchScript::OnTextChanged);
    _clear->OnButtonClicked.Subscribe(this, &FriendsSearchScript::OnCancel);
    _clear->Object().SetActive(false);
}

void FriendsSearchScript::OnTextChanged(const std::string& text) {
    _clear->Object().SetActive(!text.empty());
    if (text.empty()) {
        _friends->StopFliterFrienfList();
    } else {
        _friends->FliterFriendList(text);
    }
}

void FriendsSearchScript::OnCancel() {
    // An empty field is left alone, but the steps below run either way, so the filter ends up off
    // in both cases.
    if (!_field->text().empty()) _field->SetText("");
    _field->DeactivateInputField();
    _clear->Object().SetActive(false);
    _friends->StopFliterFrienfList();
}

}  // namespace RidizuZO
