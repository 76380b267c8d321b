/*
 * Folds a section by animating the preferred height of its holder's layout element, and turns the
 * arrow along with it. A click flips the state through ExpandItem; UpdateItemHeight sets the
 * height without animation while unfolded.
 */
#include "rooms/friends/AddFriendTitleItem.h"

#include "platform/ui/layout/LayoutElement.h"

namespace RidizuZO {

void AddFriendTitleItem::Awake() {
    SpriteButtonBehaviour::Awake();
    _icon = *Object().Find("Image");
    _layoutElement = Object().Parent()->Parent()->Require<platform::LayoutElement>();
    // Zero seconds complete both tweens at once, so the section starts unfolded.
    ExpandItem(true, 0, 0);
}

void AddFriendTitleItem::OnEnable() {
    UpdateItemHeight();
}

void AddFriendTitleItem::OnButtonClicked() {
    ExpandItem(!_expand, ArrowSeconds, FoldSeconds);
}

float AddFriendTitleItem::ContentHeight() const {
    return RectOf(*Object().Parent()).Height();
}

void AddFriendTitleItem::UpdateItemHeight() {
    if (!Object().IsActive() || !_expand) return;
    // A fold still running would overwrite the new height with its old target.
    _heightTween.Kill();
    _layoutElement->SetPreferredHeight(ContentHeight());
}

void AddFriendTitleItem::ExpandItem(bool expand, float iconSeconds, float layoutSeconds) {
    _expand = expand;
    const float target = expand ? ContentHeight() : _layoutElement->MinHeight();
    // A second click during a fold starts from wherever the first had got to.
    _iconTween.Kill();
    _heightTween.Kill();
    _iconTween = TweenLocalRotation(*_icon, Euler(0, 0, expand ? 0 : 90), iconSeconds);
    _heightTween = TweenPreferredHeight(*_layoutElement, target, layoutSeconds);
    if (iconSeconds <= 0) _iconTween.Complete();
    if (layoutSeconds <= 0) _heightTween.Complete();
}

}  // namespace RidizuZO
