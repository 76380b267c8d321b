/*
 * Keeps the selection and icon of a main row button in step with hover, clicks and Back. A click
 * toggles the selection and, for the types that open a panel, raises a static event through which
 * the other such button deselects itself. Back is routed through the same click code, so both ways
 * of closing a panel have the same effects.
 */
#include "shell/menu/MainButtonBehaviour.h"

#include "foundation/ActionManager.h"
#include "platform/ui/graphics/Image.h"
#include "shell/theme/Controls.h"
#include "youtube/SearchContentManager.h"

namespace RidizuZO {

void MainButtonBehaviour::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    _image = IconOf(*this);
    _normalSprite = _image->GetSprite();
    if (_hoverSprite == Sprite{}) _hoverSprite = _normalSprite;
    if (!OpensPanel()) return;

    ActionManager::OnBackButtonDown.Subscribe(this, &MainButtonBehaviour::OnBackButtonClick);
    OnMainButtonClick.Subscribe(this, [this](MainButtonClickType clicked) {
        if (clicked != _clickType) SetDeselect();
    });
}

void MainButtonBehaviour::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    _image->SetSprite(_normalSprite);
}

void MainButtonBehaviour::OnDisable() {
    if (OpensPanel() || _clickType == MainButtonClickType::Recenter) SetSelected(false);
}

void MainButtonBehaviour::OnButtonEntered() {
    SpriteButtonWithTipBehaviour::OnButtonEntered();
    _image->SetSprite(_hoverSprite);
}

void MainButtonBehaviour::OnButtonExited() {
    SpriteButtonWithTipBehaviour::OnButtonExited();
    // A selected button keeps its hover icon after the pointer has left.
    if (!_isSelected) _image->SetSprite(_normalSprite);
}

void MainButtonBehaviour::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    SetSelected(!_isSelected);
    // The event reaches the clicked button as well. Its handler compares types, so only the other
    // one deselects.
    if (OpensPanel()) OnMainButtonClick.Raise(_clickType);
    SearchContentManager::OnDeSelect();
}

void MainButtonBehaviour::SetDeselect() {
    if (!_isSelected) return;
    SetSelected(false);
    _image->SetSprite(_normalSprite);
}

bool MainButtonBehaviour::OpensPanel() const {
    return _clickType == MainButtonClickType::Dir || _clickType == MainButtonClickType::Cinema;
}

void MainButtonBehaviour::SetSelected(bool isSelected) {
    _isSelected = isSelected;
    _spriteButton->SetIsSelected(isSelected);
}

bool MainButtonBehaviour::OnBackButtonClick() {
    if (!_isSelected) return false;
    // A press 0.05 s after the last click does nothing, yet still counts as handled. Later ones
    // run the virtual OnButtonClicked, including a subclass's part.
    if (Clock::Now() - _lastClickTime >= ClickGuard) {
        OnButtonClicked();
        _image->SetSprite(_normalSprite);
    }
    return true;
}

}  // namespace RidizuZO
