/*
 * Runs a recentre from a click: the interface goes to alpha 0, a routine waits until the recentre
 * object is inactive, and then the interface comes back.
 */
#include "shell/menu/HomeRecenter.h"

#include "input/recenter/RecenterScript.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void HomeRecenter::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    RecenterScript::Singleton()->StartRecenter();
    IsRecentering(true);
    StartRoutine(EndRecentering());
}

// A medium that opens meanwhile ends the routine, and must not leave the interface invisible.
void HomeRecenter::OnDisable() {
    // The button's selection doubles as the mark of a recentre in progress, so an ordinary disable
    // leaves the alpha alone.
    if (_spriteButton->IsSelected()) IsRecentering(false);
}

void HomeRecenter::IsRecentering(bool value) {
    _spriteButton->SetIsSelected(value);
    // While the recentre runs, the button takes no rays, so it cannot be clicked again.
    Object().Require<Graphic>().SetRaycastTarget(!value);
    InterfaceAnimation::Singleton()->Object().Require<CanvasGroup>().SetAlpha(value ? 0 : 1);
}

Routine HomeRecenter::EndRecentering() {
    co_await Until([] { return !RecenterScript::Singleton()->Object().IsActiveSelf(); });
    IsRecentering(false);
}

}  // namespace RidizuZO
