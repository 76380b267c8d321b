/*
 * Compares the text on a tile with the player's full name when the pointer enters, and shows the
 * full name as a tip if they differ. Leaving the tile or disabling it hides the tip.
 */
#include "rooms/friends/ShowPlayerName.h"

#include <algorithm>

#include "platform/ui/graphics/Text.h"
#include "rooms/friends/PlayerItemEvent.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {

void ShowPlayerName::Awake() {
    auto& button = Object().Require<SpriteButton>();
    button.OnButtonEntered.Subscribe(this, &ShowPlayerName::OnEnter);
    button.OnButtonExited.Subscribe(this, &ShowPlayerName::OnExit);
}

void ShowPlayerName::OnDisable() {
    // A tile disabled under the pointer may get no exit event, which would leave its tip standing.
    OnExit();
}

void ShowPlayerName::OnEnter() {
    const auto& player = _playerItemEvent ? _playerItemEvent->Player() : nullptr;
    TipsScript* tips = TipsScript::Singleton();
    if (!player || !tips) return;
    std::string shown = _playerItemEvent->Parts().name->GetText();
    // Line breaks are dropped so that wrapping alone does not count as a difference. A remark
    // shown in place of the name does count, and brings up the name.
    std::erase(shown, '\n');
    const std::string full = player->name.value_or("");
    if (shown != full) tips->ShowNameTips(full, Object());
}

void ShowPlayerName::OnExit() {
    if (TipsScript* tips = TipsScript::Singleton()) tips->HideTips();
}

}  // namespace RidizuZO
