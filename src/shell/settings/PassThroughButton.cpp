/*
 * A button that toggles passthrough through SceneManager and draws its state from there, keeping
 * no copy of its own. ShowState runs on enabling, after a click and when OnPassThroughChanged is
 * raised, so a change made elsewhere shows here too.
 */
#include "shell/settings/PassThroughButton.h"

#include "foundation/ActionManager.h"
#include "playback/environment/SceneManager.h"
#include "playback/layers/OverlayLayerManager.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr IconName OnIcon = "visibility"_icon;
constexpr IconName OffIcon = "visibility_off"_icon;
constexpr float TipDelayInPlay = 1;

}  // namespace

void PassThroughButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    ActionManager::OnPassThroughChanged.Subscribe(this, &PassThroughButton::ShowState);
    ActionManager::OnIsHomeInterfaceChange.Subscribe(
        this, [this](bool isHome) { _animationDelayTime = isHome ? 0 : TipDelayInPlay; });
}

void PassThroughButton::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    ShowState();
}

// The tip's text is chosen on each entry, before the base handles it, because availability can
// change between two visits.
void PassThroughButton::OnButtonEntered() {
    _tipGo->GetInChildren<Text>()->SetText(IsAvailable() ? "Passthrough Normal Tip"_term
                                                         : "Passthrough With Overlay Tip"_term);
    SpriteButtonWithTipBehaviour::OnButtonEntered();
}

// An unavailable button skips the base's click handling as well as the toggle; its look is still
// refreshed.
void PassThroughButton::OnButtonClicked() {
    if (IsAvailable()) {
        SpriteButtonWithTipBehaviour::OnButtonClicked();
        SceneManager::Singleton()->SetPassthrough(!SceneManager::Singleton()->IsPassthrough());
    }
    ShowState();
}

// On needs both conditions: passthrough that is on while the button is unavailable shows as off,
// with the icon at a fifth of its opacity.
void PassThroughButton::ShowState() {
    const bool isOn = IsAvailable() && SceneManager::Singleton()->IsPassthrough();
    _spriteButton->SetIsSelected(isOn);
    Image& icon = IconOf(Object());
    icon.SetSprite(isOn ? OnIcon : OffIcon);
    icon.Object().GetOrAdd<CanvasGroup>().SetAlpha(IsAvailable() ? 1 : 0.2f);
}

bool PassTMoveableButton::IsAvailable() const {
    return !OverlayLayerManager::Singleton()->UseOverlay();
}

SpriteButton& PassThroughIconButton(Node parent, std::string name, const Place& place) {
    return IconButton(parent, std::move(name), OffIcon, place,
                      {.selection = Selection::Toggles, .tip = "Passthrough Normal Tip"_term});
}

}  // namespace RidizuZO
