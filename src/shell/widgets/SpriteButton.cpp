/*
 * Turns pointer events into a button's colours, pose, sounds and events. Changes of state go
 * through `Paint`, which picks a colour from the selected or deselected set and passes the state
 * on to the child buttons. A child takes no input of its own and follows its parent's look.
 */
#include "shell/widgets/SpriteButton.h"

#include <limits>

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "platform/ui/graphics/Image.h"

namespace RidizuZO {
namespace {

struct Sounds {
    AudioType enter;
    AudioType down;
};

// The member pointer picks the hover or the press sound out of a pair, so both moments share one
// table.
void Play(ButtonAudioType type, AudioType Sounds::* moment) {
    const auto raise = [moment](Sounds sounds) { ActionManager::OnAudioPlay.Raise(sounds.*moment); };
    switch (type) {
        case ButtonAudioType::Silent: return;
        case ButtonAudioType::Normal:
        case ButtonAudioType::Close: return raise({AudioType::ButtonHover, AudioType::ButtonClick});
        case ButtonAudioType::Keyboard: return raise({AudioType::KeyboardHover, AudioType::KeyboardPress});
        case ButtonAudioType::Backspace: return raise({AudioType::KeyboardHover, AudioType::KeyboardBackspace});
        case ButtonAudioType::Switch: return raise({AudioType::KeyboardHover, AudioType::KeyboardSwitch});
    }
}

}  // namespace

// With minus infinity as the last click, the first real click passes any finite interval.
SpriteButton::SpriteButton(const SpriteButtonColorConfig& colors, const SpriteButtonOptions& options)
    : _colors(colors), _options(options), _lastClickTime(-std::numeric_limits<double>::infinity()) {}

void SpriteButton::AddChildButton(SpriteButton& child) {
    // Cleared before the child is disabled, so that its `OnDisable` does not raise an exit event.
    child._isNeedListenInput = false;
    child._isSelected = _isSelected;
    child.SetEnabled(false);
    if (auto* graphic = child.Object().Get<Graphic>()) graphic->SetRaycastTarget(false);
    _childSpriteButton.emplace_back(child);
    // Gives the child the parent's present look. A parent that is not awake yet paints it in
    // `OnEnable`.
    if (IsAwake()) PaintAtRest(false);
}

void SpriteButton::SetIsSelected(bool isSelected, bool needAnimation) {
    _isSelected = isSelected && _options.isKeepSelected;
    // The flags come before the painting, because each child picks its colours by its own flag.
    for (const Ref<SpriteButton>& child : _childSpriteButton) {
        if (child) child->_isSelected = _isSelected;
    }
    // `ChangeToNormal` would clear `_isDisabled`, so a disabled button is repainted as disabled.
    if (_isDisabled) return ChangeToDisabled(true);
    _isHovering ? ChangeToHover(needAnimation) : ChangeToNormal(needAnimation);
}

void SpriteButton::SetDisabled(bool value, bool needAnimation) {
    if (value == _isDisabled) return;
    // Painting comes first because it sets `_isDisabled`, which the repaint at rest in `OnEnable`
    // or `OnDisable` reads.
    value ? ChangeToDisabled(needAnimation) : ChangeToNormal(true);
    SetEnabled(!value);
}

void SpriteButton::ForgetLastClick() {
    _lastClickTime = -std::numeric_limits<double>::infinity();
}

void SpriteButton::ChangeToNormal(bool needAnimation) {
    Paint(&StateColors::normal, needAnimation);
}

void SpriteButton::ChangeToHover(bool needAnimation) {
    Paint(&StateColors::hover, needAnimation);
}

void SpriteButton::ChangeToPressed(bool needAnimation) {
    Paint(&StateColors::pressed, needAnimation);
}

void SpriteButton::ChangeToDisabled(bool needAnimation) {
    Paint(&StateColors::disabled, needAnimation);
}

void SpriteButton::ChangeColor(Color color, bool needAnimation) {
    Graphic* graphic = _options.graphic ? _options.graphic.Get() : Object().Get<Graphic>();
    if (!graphic) return;
    _colorTweener.Kill();
    // Nobody sees the animation of a hidden button, and it would still be running if that were shown again soon.
    if (needAnimation && Object().IsActive() && graphic->GetColor() != color) {
        _colorTweener = TweenColor(*graphic, color, _options.animationTime);
    } else {
        graphic->SetColor(color);
    }
}

void SpriteButton::SetPositionAndScale(bool reset) {
    // The rest pose is always allowed, or a button that is hidden or disabled while hovered would stay raised.
    if (!reset && !IsPressable(&Object())) return;
    // A scale other than 1 takes precedence over a z offset. Both work from the pose stored in
    // `Awake`, so hovers do not add up: a rest scale of 0.5 with a `scaleValue` of 1.2 goes to 0.6
    // and back to 0.5.
    if (_options.scaleValue != 1) {
        const float scale = _oriScaleValue * (reset ? 1 : _options.scaleValue);
        _moveTweener.Kill();
        _moveTweener = TweenScale(Object(), {scale, scale, Object().LocalScale().z}, _options.animationTime);
    } else if (_options.zOffset != 0) {
        _moveTweener.Kill();
        _moveTweener = TweenLocalZ(Object(), _oriPosZ + (reset ? 0 : _options.zOffset), _options.animationTime);
    }
}

void SpriteButton::OnPointerEnter(const PointerEvent&) {
    if (!_isNeedListenInput) return;
    _isHovering = true;
    ChangeToHover(true);
    OnButtonEntered.Raise();
    SetPositionAndScale(false);
    Play(_options.audioType, &Sounds::enter);
}

void SpriteButton::OnPointerExit(const PointerEvent&) {
    if (!_isNeedListenInput) return;
    _isHovering = false;
    PaintAtRest(true);
    OnButtonExited.Raise();
    SetPositionAndScale(true);
}

void SpriteButton::OnPointerDown(const PointerEvent&) {
    // A second press before the release is ignored, so it raises no second event or sound.
    if (!_isNeedListenInput || std::exchange(_isPressing, true)) return;
    ChangeToPressed(true);
    OnButtonDown.Raise();
    Play(_options.audioType, &Sounds::down);
}

void SpriteButton::OnPointerUp(const PointerEvent&) {
    if (std::exchange(_isPressing, false)) OnButtonUp.Raise();
}

void SpriteButton::OnPointerClick(const PointerEvent& event) {
    // A click that comes too soon does not move the stored time. With an interval of 0.5, clicks
    // at 1.0, 1.3 and 1.6 count as the first and the third.
    if (Clock::FrameTime() - _lastClickTime < _options.minClickInterval) {
        if (_isHovering) ChangeToHover(true);
        return LogHelper::Log("Click in minClickInterval", LogLevel::Info);
    }
    _lastClickTime = Clock::FrameTime();
    if (!_isNeedListenInput) return;

    // Without `isAllowCancel` a click can select the button but not deselect it, as a radio button
    // needs.
    if (_options.isKeepSelected && (_options.isAllowCancel || !_isSelected)) SetIsSelected(!_isSelected, true);
    // With `isAutoExit` the click ends the hover as if the pointer had left, event and pose
    // included.
    _options.isAutoExit ? OnPointerExit(event) : ChangeToHover(true);
    // Raised last, so that subscribers find the new selection, and no member is used here after a
    // subscriber has destroyed the button.
    OnButtonClicked.Raise();
}

void SpriteButton::Awake() {
    _oriPosZ = Object().LocalPosition().z;
    _oriScaleValue = Object().LocalScale().x;
    // A child stops here, as its parent paints it and takes the pointer.
    if (!_isNeedListenInput) return;
    if (_isDisabled) ChangeToDisabled(false);
    if (!_options.takesPointer) return;
    // Without a graphic there would be nothing for the pointer to hit, so an image is added.
    Graphic* own = Object().Get<Graphic>();
    (own ? *own : Object().Add<Image>()).SetRaycastTarget(true);
}

void SpriteButton::OnEnable() {
    if (_isNeedListenInput) PaintAtRest(false);
}

void SpriteButton::OnDisable() {
    // The release will not reach it, and a press that stayed pending would swallow the next one.
    _isPressing = false;
    OnPointerExit({});
}

void SpriteButton::OnDestroy() {
    _colorTweener.Kill();
    _moveTweener.Kill();
}

void SpriteButton::Paint(Color StateColors::* state, bool needAnimation) {
    // Hover and pressed leave the flag alone, so `PaintAtRest` still knows which look to go back
    // to.
    if (state == &StateColors::normal || state == &StateColors::disabled) _isDisabled = state == &StateColors::disabled;
    ChangeColor((_isSelected ? _colors.selected : _colors.deselected).*state, needAnimation);
    for (const Ref<SpriteButton>& child : _childSpriteButton) {
        if (child) child->Paint(state, needAnimation);
    }
}

void SpriteButton::PaintAtRest(bool needAnimation) {
    Paint(_isDisabled ? &StateColors::disabled : &StateColors::normal, needAnimation);
}

}  // namespace RidizuZO
