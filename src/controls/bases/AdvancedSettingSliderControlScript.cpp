/*
 * Keeps two states, held and dragged, and acts only when one of them changes. A drag can end by
 * release, by a change of the home interface or by disabling, so the setters swallow the repeats
 * and `HandleDrag` gets its starts and ends in pairs.
 */
#include "controls/bases/AdvancedSettingSliderControlScript.h"

#include "foundation/ActionManager.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/ZorvixSlider.h"

namespace RidizuZO {
namespace {

constexpr float FadeSeconds = 0.1f;

}  // namespace

void AdvancedSettingSliderControlScript::Awake() {
    BaseSliderControlScript::Awake();
    // On a row that is not usable this passes false, so pressing it fades nothing.
    _slider->OnSliderBeginDrag.Subscribe(this, [this] { SetDragging(IsUsable()); });
    _slider->OnSliderEndDrag.Subscribe(this, [this] { SetDragging(false); });
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, [this] { SetDragging(false); });
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &AdvancedSettingSliderControlScript::Refresh);
}

void AdvancedSettingSliderControlScript::OnDisable() {
    SetDragging(false);
    SetHeld(false);
}

void AdvancedSettingSliderControlScript::SetEnable(AdvancedSettingStyle style) {
    _style = style;
    // A hidden row keeps its last look; the next style that shows it sets the look before the row
    // appears.
    if (style != AdvancedSettingStyle::Hide) SetInteractable(IsUsable());
    SliderRowObject().SetActive(style != AdvancedSettingStyle::Hide);
}

void AdvancedSettingSliderControlScript::SetHeld(bool isHeld) {
    InterfaceAnimation* shell = InterfaceAnimation::Singleton();
    if (std::exchange(_isHeld, isHeld) != isHeld && shell) shell->CannotHideUI = isHeld;
}

void AdvancedSettingSliderControlScript::SetDragging(bool isDragging) {
    if (std::exchange(_isDragging, isDragging) != isDragging) HandleDrag(!isDragging);
}

void AdvancedSettingSliderControlScript::HandleDrag(bool endDrag) {
    SceneObject& row = SliderRowObject();
    // Cuts the row off from the alpha of the groups above it, so that it stays visible while
    // `PlayRoot` fades to 0.
    row.GetOrAdd<CanvasGroup>().SetIgnoresParentGroups(!endDrag);
    for (const char* backdrop : {"Background", "Border"}) row.Find(backdrop)->SetActive(!endDrag);
    // Unmasked during the drag, so that no mask above the row clips it.
    for (Graphic* graphic : row.GetAllInChildren<Graphic>()) graphic->SetMaskable(endDrag);

    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    TweenAlpha(shell.Object().Find("PlayRoot")->GetOrAdd<CanvasGroup>(), endDrag ? 1 : 0, FadeSeconds);
    shell.SetManipulatorRootBlocksRaycasts(endDrag);
}

}  // namespace RidizuZO
