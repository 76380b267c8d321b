/*
 * Answers a press of Back: the menus first undo what is tied to them and then deactivate
 * themselves, and a result of true keeps the press from the panels below.
 */
#include "shell/back/BackEventMenus.h"

#include "shares/NetworkManager.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {

bool BackEventMenuScript::OnBackButtonClick() {
    Object().SetActive(false);
    return true;
}

bool BackEventHomeMenuScript::OnBackButtonClick() {
    if (_menuButton) _menuButton->SetIsSelected(false);
    return BackEventMenuScript::OnBackButtonClick();
}

bool BackEventPlayMenuScript::OnBackButtonClick() {
    // Tips and panel state are cleared while the menu is still active.
    TipsScript::Singleton()->HideTips();
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
    return BackEventMenuScript::OnBackButtonClick();
}

bool BackToSelectPageScript::OnBackButtonClick() {
    NetworkManager::Singleton()->BackToQuillcastSelectPage();
    return true;
}

}  // namespace RidizuZO
