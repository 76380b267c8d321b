/*
 * Links the seat tabs to SceneManager, and greys their row where the user may move the screen
 * instead.
 */
#include "playback/environment/menu/SeatControls.h"

#include "foundation/ActionManager.h"
#include "platform/ui/graphics/Graphic.h"
#include "playback/environment/SceneManager.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {

SeatType SeatTypeItem::GetCurrentType() {
    return SceneManager::Singleton()->CurrentSeatType();
}

void SeatTypeItem::SetCurrentType() {
    // Only starts the change: CurrentSeatType gives the old seat until the view has faded out.
    SceneManager::Singleton()->SetCurrentSeatType(_currentButtonType);
}

ChangeCinemaSeatUIScript::ChangeCinemaSeatUIScript(Graphic& icon, Graphic& text, std::vector<Ref<SpriteButton>> buttons)
    : _icon(icon), _text(text), _buttons(std::move(buttons)) {}

void ChangeCinemaSeatUIScript::Start() {
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &ChangeCinemaSeatUIScript::OnCurrentSceneChanged);
    // Called once by hand, as the current scene may have been announced before this script
    // subscribed.
    OnCurrentSceneChanged();
}

void ChangeCinemaSeatUIScript::OnCurrentSceneChanged() {
    // Passthrough raises the same action, so the row is also greyed when it is turned on in a
    // hall.
    const bool isDisabled = SceneManager::Singleton()->ScreenCanChange();
    _icon->SetColor(isDisabled ? theme::TextDisabled : theme::IconColor);
    _text->SetColor(isDisabled ? theme::TextDisabled : theme::TextColor);
    for (const auto& button : _buttons) button->SetDisabled(isDisabled);
}

}  // namespace RidizuZO
