/*
 * Runs one palm button from its two touch zones: the outer one raises it and shows its tip, the
 * inner one starts a ring that fires the button when full. SetTouched is the single way into and
 * out of a touch, so it stops the ring's routine and empties the ring each time.
 */
#include "input/handmenu/HandUIActionListener.h"

#include "input/Context.h"
#include "input/handmenu/HandUICollider.h"
#include "input/module/ZorvixInputMoudule.h"
#include "platform/ui/graphics/Image.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

constexpr Color NormalColor = Color::Hex(0xA9A9A9);
constexpr Color PressedColor = Color::Hex(0xFEC36A);
constexpr float AnimationTime = 0.1f;
constexpr float OffsetZ = 10;
constexpr float FillsPerSecond = 2;

}  // namespace

void HandUIActionListener::Awake() {
    ChangeLockColor(_kind == Kind::Lock && input::Module().IsLocked());
    _slots.processCircle->SetColor(PressedColor);
    _slots.processCircle->SetFillAmount(0);
    if (_slots.tip) _slots.tip->Object().SetActive(false);

    _slots.outside->OnEnter.Subscribe(this, [this] { SetRaised(true); });
    _slots.outside->OnExit.Subscribe(this, [this] { SetRaised(false); });
    _slots.inside->OnEnter.Subscribe(this, [this] { SetTouched(true, AnimationTime); });
    _slots.inside->OnExit.Subscribe(this, [this] { SetTouched(false, AnimationTime); });
}

void HandUIActionListener::OnDisable() {
    // The zones raise no exit when they are hidden, so the touch, the height and the tip are put
    // back here, at once and without animation.
    SetTouched(false, 0);
    TweenLocalZ(Object(), 0, 0).Complete();
    if (_slots.tip) _slots.tip->Object().SetActive(false);
}

void HandUIActionListener::ChangeLockColor(bool isLocked) {
    _slots.icon->SetColor(isLocked ? PressedColor : NormalColor);
}

void HandUIActionListener::SetRaised(bool isRaised) {
    TweenLocalZ(Object(), isRaised ? OffsetZ : 0, AnimationTime);
    if (_slots.tip) isRaised ? _slots.tip->AppearAnimation(0) : _slots.tip->DisAppearAnimation();
}

void HandUIActionListener::SetTouched(bool isTouched, float seconds) {
    _slots.background->SetColor(isTouched ? theme::Control : theme::Surface);
    if (_kind != Kind::Lock) TweenColor(*_slots.icon, isTouched ? PressedColor : NormalColor, seconds);

    _touchingCoroutine.Stop();
    _slots.processCircle->SetFillAmount(0);
    if (isTouched) {
        _touchingCoroutine = StartRoutine(Fill());
    } else if (_kind == Kind::Held) {
        // This also comes when the finger leaves before the ring is full, so a subscriber may get
        // it with no click before it.
        OnButtonUp.Raise();
    }
}

Routine HandUIActionListener::Fill() {
    Image& ring = *_slots.processCircle;
    while (ring.FillAmount() < 1) {
        ring.SetFillAmount(ring.FillAmount() + FillsPerSecond * Clock::DeltaTime());
        co_await NextFrame();
    }
    // A held button keeps its full ring until the finger leaves. The routine ends after the click,
    // so another click needs a new touch.
    if (_kind != Kind::Held) ring.SetFillAmount(0);
    OnButtonClicked.Raise();
}

}  // namespace RidizuZO
