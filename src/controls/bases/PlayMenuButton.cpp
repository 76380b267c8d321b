/*
 * The click toggles the menu and then raises `OnSettingPanelShow` with the button's own type.
 * Every other button of this kind that has made its menu hears that and closes, while the sender
 * ignores it. The event is raised on closing too, so it does not mean that a menu is open.
 */
#include "controls/bases/PlayMenuButton.h"

#include "foundation/ActionManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/back/BackEventMenus.h"
#include "shell/theme/Builders.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {

SceneObject& PlayMenuButton::CreateMenu(std::string name, const std::function<void(SceneObject&)>& build) {
    _menu = Object().Parent()->AddChild(std::move(name), build);
    _menu->SetActive(false);
    ActionManager::OnSettingPanelShow.Subscribe(this, &PlayMenuButton::OnSettingPanelShow);
    return *_menu;
}

void PlayMenuButton::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    if (shell.IsInterfaceDirShow()) shell.ShowOrHideDirInPlay();

    _isOpen = !_isOpen;
    UIAnimations& animation = _menu->Require<UIAnimations>();
    _isOpen ? animation.AppearAnimation() : animation.DisAppearAnimation();
    // The pointer is still on the button after the click, so its tip is hidden here, and
    // `OnButtonEntered` shows none while the menu is open.
    if (_isOpen && _tipGo) _tipGo->SetActive(false);
    _spriteButton->SetIsSelected(_isOpen);
    ActionManager::OnSettingPanelShow.Raise(_type);
}

void PlayMenuButton::OnButtonEntered() {
    if (!_isOpen) SpriteButtonWithTipBehaviour::OnButtonEntered();
}

void PlayMenuButton::OnSettingPanelShow(SettingPanelType type) {
    // Without this the button's own event would close the menu it has just opened.
    if (type == _type) return;
    _isOpen = false;
    _menu->SetActive(false);
    _spriteButton->SetIsSelected(false);
}

SceneObject& AsPlayMenu(SceneObject& menu, Extent size) {
    // The pivot is the bottom right corner, so the menu grows up and to the left.
    Locate(menu, {.size = size, .anchor = Anchor::TopRight, .offset = {0, theme::Gap}, .floats = true})
        .SetPivot({1, 0});
    AsPanel(menu);
    menu.Add<UIAnimations>();
    menu.Add<BackEventPlayMenuScript>();
    return menu;
}

}  // namespace RidizuZO
