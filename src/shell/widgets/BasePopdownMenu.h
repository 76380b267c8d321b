#pragma once

#include <vector>

#include "platform/ui/text/Caption.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Text;
}

namespace RidizuZO {

class UIAnimations;

/// The behaviour of a pop-down menu over numbered entries, on a button made by `Popdown`. The button shows the current
/// choice and opens the list, in which that choice cannot be clicked.
///
/// The list closes on a choice, on Back, on a trigger release anywhere else, when the menu is disabled, and on
/// `ActionManager::NeedCloseAllPopdownMenu`.
class BasePopdownMenu : public SpriteButtonBehaviour {
public:
    virtual void ShowMenu(bool isShow);

    /// Makes an entry the current one. An override calls this first, then applies and stores the choice.
    virtual void ChangeIndex(int index);

    /// Shows the choice that is in force, for when it was changed elsewhere.
    void Refresh();

protected:
    virtual int GetTotalNum() = 0;
    virtual int GetCurrentIndex() = 0;
    virtual Caption ConvertIndexToString(int index) = 0;
    /// The object name of an entry's button.
    virtual std::string ItemName(int index) { return ConvertIndexToString(index).Resolve(); }
    /// Whether the labels style themselves with tags, as only the app's own texts may.
    virtual bool LabelsHaveMarkup() const { return false; }

    /// Builds the items, at the first opening.
    virtual void InvokeMenu();

    void Awake() override;
    void OnDisable() override;
    void OnButtonClicked() override;

    /// Labels the main button and marks the item.
    void ShowChoice(int index);

    int _currentIndex = 0;

private:
    bool OnBackButton();
    bool OnTriggerUp();

    Ref<SceneObject> _arrow;
    Ref<SceneObject> _itemMenu;
    Ref<UIAnimations> _itemMenuAnimation;
    Ref<Text> _mainButtonText;
    std::vector<Ref<SpriteButton>> _spriteButtonList;
    bool _isInitMenu = false;
};

/// An entry of a pop-down menu.
class BasePopdownMenuButton final : public SpriteButtonBehaviour {
public:
    BasePopdownMenuButton(BasePopdownMenu& manager, int index) : _manager(manager), _index(index) {}

private:
    void OnButtonClicked() override { _manager->ChangeIndex(_index); }

    Ref<BasePopdownMenu> _manager;
    int _index;
};

}  // namespace RidizuZO
