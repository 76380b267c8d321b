/*
 * Opens the advanced settings and folds their groups, with one stored integer as the shared state:
 * a bit for each group, set while it is open. A click on a group's header animates its box, stores
 * the new bit and raises an event, on which the menu's own height is fitted again.
 */
#include "controls/advanced/AdvancedPageManager.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace RidizuZO {
namespace {

constexpr float Width = 880;
constexpr float ExpandedHeight = 800;
constexpr float ShrunkHeight = 515;
constexpr float FoldSeconds = 0.3f;

constexpr int Bit(AdvancedSettingType group) {
    return 1 << int(group);
}

// Bits 1, 2, 4 and 8 make 8 * 2 - 1 = 15. This holds while PlayAdjust is the last group, so one
// added after it must take its place here.
constexpr int AllGroups = Bit(AdvancedSettingType::PlayAdjust) * 2 - 1;

float PanelHeight() {
    return AdvancedPageManager::GetAnySettingBoxIsOn() ? ExpandedHeight : ShrunkHeight;
}

}  // namespace

bool AdvancedPageManager::IsAdvanceSettingBoxExpand(AdvancedSettingType group) {
    return PlayerPrefsSetting::GetAdvanceSettingExpand() & Bit(group);
}

void AdvancedPageManager::SaveAdvanceSettingExpand(AdvancedSettingType group, bool isExpanded) {
    // With 5 stored, ScreenAdjust and ImageAdjust are open; folding ImageAdjust, whose bit is 4,
    // leaves 1.
    const int others = PlayerPrefsSetting::GetAdvanceSettingExpand() & AllGroups & ~Bit(group);
    PlayerPrefsSetting::SetAdvanceSettingExpand(others | (isExpanded ? Bit(group) : 0));
}

bool AdvancedPageManager::GetAnySettingBoxIsOn() {
    return PlayerPrefsSetting::GetAdvanceSettingExpand() & AllGroups;
}

void AdvancedPageManager::Start() {
    CreateMenu("AdvancedSetting", [this](SceneObject& panel) {
        BuildAdvancedSetting(AsPlayMenu(panel, {Width, PanelHeight()}), *_resetRoot);
    });
    ActionManager::OnAdvanceSettingBoxExpand.Subscribe(this, &AdvancedPageManager::JudgeNeedShrink);
}

void AdvancedPageManager::OnButtonClicked() {
    PlayMenuButton::OnButtonClicked();
    MoveContent();
}

void AdvancedPageManager::JudgeNeedShrink() {
    TweenSizeDelta(RectOf(Menu()), {Width, PanelHeight()}, FoldSeconds);
}

void AdvancedPageManager::MoveContent() {
    SceneObject& content = *Menu().Find("AllSetting/Mask/Content");
    const float scrolled = RectOf(content).AnchoredPosition().y;
    float target = 0;
    // The last box whose top is at or above the scroll offset wins: with tops at 0, 300 and 700
    // and an offset of 450, the list goes to 300. This needs the boxes in order from the top.
    for (SceneObject* box : content.Children()) {
        const float top = -(box->LocalPosition().y + RectOf(*box).LocalRect().Max().y);
        if (top <= scrolled) target = top;
    }
    RectOf(content).SetAnchoredY(target);
}

void AdvanceSettingItemScript::Awake() {
    SpriteButtonBehaviour::Awake();
    if (!AdvancedPageManager::IsAdvanceSettingBoxExpand(_settingtype)) ExpandItem(false, false);
}

void AdvanceSettingItemScript::OnButtonClicked() {
    const bool expand = !AdvancedPageManager::IsAdvanceSettingBoxExpand(_settingtype);
    ExpandItem(expand, true);
    AdvancedPageManager::SaveAdvanceSettingExpand(_settingtype, expand);
    // Must follow the save, since JudgeNeedShrink works out the height from the stored bits.
    ActionManager::OnAdvanceSettingBoxExpand.Raise();
}

void AdvanceSettingItemScript::ExpandItem(bool expand, bool animate) {
    SceneObject& box = *Object().Parent();
    LayoutElement& element = box.Require<LayoutElement>();
    const float height = expand ? box.Require<LayoutGroup>().ContentSize(Vertical) : RectOf(*this).Height();

    _layoutTween.Kill();
    // A box left open has a preferred height of -1, which is no start for a tween, so its present
    // height is written first.
    element.SetPreferredHeight(RectOf(box).Height());
    _layoutTween = TweenPreferredHeight(element, height, FoldSeconds);
    // An open box has no height of its own, and so follows the rows that come and go.
    if (expand) _layoutTween.OnComplete([&element] { element.SetPreferredHeight(-1); });

    const Tween turn = TweenLocalRotation(*_icon, Euler(0, 0, expand ? 0 : 90), 0.1f);
    if (animate) return;
    _layoutTween.Complete();
    turn.Complete();
}

}  // namespace RidizuZO
