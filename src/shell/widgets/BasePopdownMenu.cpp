/*
 * Opens and closes a list of choices whose items are built at the first opening. The ways to close
 * it all end in ShowMenu(false), which also drops the Back and trigger subscriptions that
 * ShowMenu(true) made. A click on an item goes through ChangeIndex to ShowChoice, which relabels
 * the main button and disables that item. Whether the list is open is read from the active flag of
 * its object; _isInitMenu only tells whether the items exist.
 */
#include "shell/widgets/BasePopdownMenu.h"

#include "foundation/ActionManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/Gaze.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

/// The item of the current choice is the disabled one, so that state is the one that stands out.
SpriteButton& AddItem(SceneObject& list, std::string name, Caption caption, bool markup) {
    // The check's own colour at zero alpha: only its opacity differs between the disabled state
    // and the others.
    constexpr Color Hidden = theme::AccentLight.WithAlpha(0);
    Image& background = Box(list, std::move(name), {.size = {Fill, theme::Target}});
    auto& button = AsRow(background, {.gap = theme::GapSmall, .padding = {theme::GapSmall, 0}})
                       .Add<SpriteButton>(SpriteButtonColorConfig{theme::GhostStates});
    Follow(button, Label(button, "Text", std::move(caption), {.size = {Fill}}, {.shrinks = true, .markup = markup}),
           {{theme::TextColor, theme::TextBright, theme::TextBright, theme::AccentLight}});
    Follow(button, Icon(button, "Icon", theme::icons::Check, {.size = {theme::IconSmall}}),
           {{Hidden, Hidden, Hidden, theme::AccentLight}});
    return button;
}

}  // namespace

void BasePopdownMenu::ShowMenu(bool isShow) {
    if (isShow) {
        ActionManager::OnBackButtonDown.Subscribe(this, &BasePopdownMenu::OnBackButton);
        if (auto* chain = TriggerUpChain()) chain->Subscribe(this, &BasePopdownMenu::OnTriggerUp);
        if (!_isInitMenu) InvokeMenu();
    } else {
        ActionManager::OnBackButtonDown.Unsubscribe(this, &BasePopdownMenu::OnBackButton);
        if (auto* chain = TriggerUpChain()) chain->Unsubscribe(this, &BasePopdownMenu::OnTriggerUp);
        // A request to close can reach a menu that was never opened, for instance through
        // NeedCloseAllPopdownMenu. It has nothing to hide, so no animation starts.
        if (!_isInitMenu) return;
    }
    _arrow->SetActive(isShow);
    isShow ? _itemMenuAnimation->AppearAnimation(0) : _itemMenuAnimation->DisAppearAnimation();
}

void BasePopdownMenu::ChangeIndex(int index) {
    ShowChoice(index);
    ShowMenu(false);
}

// Before Awake the label has not been looked up yet, so a call does nothing. Nothing is lost,
// because Awake ends with a Refresh that reads the index then in force.
void BasePopdownMenu::Refresh() {
    if (IsAwake()) ShowChoice(GetCurrentIndex());
}

void BasePopdownMenu::InvokeMenu() {
    _isInitMenu = true;
    for (int index = 0; index < GetTotalNum(); ++index) {
        SpriteButton& item = AddItem(*_itemMenu, ItemName(index), ConvertIndexToString(index), LabelsHaveMarkup());
        item.Object().Add<BasePopdownMenuButton>(*this, index);
        // ShowChoice ran while the item list was still empty, so the current choice gets its mark
        // here.
        item.SetDisabled(index == _currentIndex);
        _spriteButtonList.emplace_back(item);
    }
}

void BasePopdownMenu::Awake() {
    SpriteButtonBehaviour::Awake();
    _arrow = Object().Find("Arrow");
    // The list is a sibling of this button, not a child, and must exist by the time this component
    // wakes.
    _itemMenu = Object().Parent()->Find("ItemMenu");
    _itemMenuAnimation = _itemMenu->Require<UIAnimations>();
    _mainButtonText = Ref(Object().Find("Button"))->GetInChildren<Text>();
    if (_mainButtonText && LabelsHaveMarkup()) {
        TextFormat format = _mainButtonText->Format();
        format.markup = true;
        _mainButtonText->SetFormat(format);
    }
    ActionManager::NeedCloseAllPopdownMenu.Subscribe(this, [this] { ShowMenu(false); });
    Refresh();
}

void BasePopdownMenu::OnDisable() {
    // Closing through ShowMenu also ends the subscriptions of an open list.
    if (_isInitMenu && _itemMenu && _itemMenu->IsActiveSelf()) ShowMenu(false);
}

void BasePopdownMenu::OnButtonClicked() {
    ShowMenu(!_itemMenu->IsActiveSelf());
}

void BasePopdownMenu::ShowChoice(int index) {
    _currentIndex = index;
    if (_mainButtonText) _mainButtonText->SetText(ConvertIndexToString(index));
    // Before the first opening this loop has no items to visit, and only the label and
    // _currentIndex change.
    for (int item = 0; item < std::ssize(_spriteButtonList); ++item)
        _spriteButtonList[item]->SetDisabled(item == index);
}

bool BasePopdownMenu::OnBackButton() {
    ShowMenu(false);
    return true;
}

// Returns true only if it closed the list. A release inside the list leaves it open, so that the
// item's own click can make the choice and close it.
bool BasePopdownMenu::OnTriggerUp() {
    if (!_itemMenu->IsActiveSelf() || IsGazeWithin(*_itemMenu)) return false;
    ShowMenu(false);
    return true;
}

}  // namespace RidizuZO
