#pragma once

#include "shell/theme/Place.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {

/// A button of the play panel that opens a menu above the panel. One menu is open at a time: each closes when
/// `ActionManager::OnSettingPanelShow` names another. The button must keep its selection.
class PlayMenuButton : public SpriteButtonWithTipBehaviour {
protected:
    explicit PlayMenuButton(SettingPanelType type) : _type(type) {}

    /// Makes the menu as the button's sibling, lets it wake, and hides it.
    SceneObject& CreateMenu(std::string name, const std::function<void(SceneObject&)>& build);
    SceneObject& Menu() const { return *_menu; }

    /// An override calls these.
    void OnButtonClicked() override;
    void OnButtonEntered() override;

private:
    void OnSettingPanelShow(SettingPanelType type);

    SettingPanelType _type;
    Ref<SceneObject> _menu;
    bool _isOpen = false;
};

/// Gives the root of such a menu its looks, its place above the right end of the panel, and the Back button.
SceneObject& AsPlayMenu(SceneObject& menu, Extent size);

}  // namespace RidizuZO
