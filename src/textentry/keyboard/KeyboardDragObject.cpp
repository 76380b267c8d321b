#include "textentry/keyboard/KeyboardDragObject.h"

#include "foundation/ActionManager.h"
#include "input/devices/VrControllerManager.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/pointer/ZorvixPointer.h"
#include "platform/core/Clock.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

constexpr float MinZ = 0.5f;
constexpr float MaxZ = 4.5f;
constexpr float MinY = -1.1f;
constexpr float StickStep = 0.05f;
constexpr float StickTweenSeconds = 0.2f;

float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

float Smoothing() {
    return std::clamp(8 * platform::Clock::DeltaTime(), 0.f, 1.f);
}

SceneObject* Ray() {
    MainProcedure* procedure = MainProcedure::Singleton();
    ZorvixInputMoudule* input = procedure ? procedure->InputModule() : nullptr;
    return input ? input->RayTransform() : nullptr;
}

}  // namespace

void KeyboardDragObject::Awake() {
    if (auto* button = Object().Get<SpriteButton>()) {
        button->OnButtonDown.Subscribe(this, &KeyboardDragObject::OnButtonDown);
        button->OnButtonUp.Subscribe(this, &KeyboardDragObject::OnButtonUp);
    }
    ActionManager::OnScroll.Subscribe(this, &KeyboardDragObject::OnScroll);
    ActionManager::OnScrollEnd.Subscribe(this, &KeyboardDragObject::StopScroll);
}

void KeyboardDragObject::OnButtonDown() {
    if (ZorvixPointer* pointer = ZorvixPointer::Singleton()) _depth = pointer->Depth();
    if (SourceInputManager* input = SourceInputManager::Singleton()) input->CustomFoucsObj = &Object();
}

void KeyboardDragObject::OnButtonUp() {
    SourceInputManager* input = SourceInputManager::Singleton();
    if (input && input->CustomFoucsObj.Get() == &Object()) input->CustomFoucsObj = nullptr;
}

void KeyboardDragObject::ReleaseFocus() {
    _isDragging = false;
    OnButtonUp();
    StopScroll();
    ActionManager::OnEndDrag.Raise();
}

void KeyboardDragObject::OnDisable() {
    ReleaseFocus();
}

void KeyboardDragObject::OnDestroy() {
    ReleaseFocus();
}

void KeyboardDragObject::OnBeginDrag(const PointerEvent&) {
    MainProcedure* procedure = MainProcedure::Singleton();
    ZorvixInputMoudule* input = procedure ? procedure->InputModule() : nullptr;
    if (input && input->IsIgnoreInputEvent()) return;
    if (VrControllerManager* controllers = VrControllerManager::Singleton()) controllers->SetSelected(&Object(), {});
    _isDragging = true;
    ActionManager::OnBeginDrag.Raise();
}

void KeyboardDragObject::OnDrag(const PointerEvent&) {}

void KeyboardDragObject::LateUpdate() {
    // Every frame of the drag, and not only those in which the ray moved, so that the body catches up with a ray
    // that has come to rest.
    if (_isDragging) RotateObjectAndMoveObject();
}

void KeyboardDragObject::OnEndDrag(const PointerEvent&) {
    _isDragging = false;
    ActionManager::OnEndDrag.Raise();
}

void KeyboardDragObject::RotateObjectAndMoveObject() {
    SceneObject* ray = Ray();
    if (!_childTrans || !ray) return;
    // In world space: the keyboard's own object sits at the pose of its show, so the body's local angles and place
    // are not the ray's.
    const Vector3 current = _childTrans->EulerAngles();
    const Vector3 target = ray->EulerAngles();
    const float t = Smoothing();
    const float pitch = Signed(current.x) + (Signed(target.x) - Signed(current.x)) * t;
    const float yaw = Signed(current.y) + (Signed(target.y) - Signed(current.y)) * t;
    _childTrans->SetEulerAngles({pitch, yaw, current.z});
    SetPosition();
}

void KeyboardDragObject::SetPosition() {
    SceneObject* ray = Ray();
    if (!_childTrans || !ray) return;
    Vector3 target = ray->Position() + ray->Forward() * _depth;
    target.z = std::clamp(target.z, MinZ, MaxZ);
    target.y = std::max(target.y, MinY);
    const Vector3 current = _childTrans->Position();
    _childTrans->SetPosition(current + (target - current) * Smoothing());
    if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->KeyboardDepth = _depth;
}

void KeyboardDragObject::OnScroll(ScrollDirection direction) {
    SourceInputManager* input = SourceInputManager::Singleton();
    if (!input || input->CustomFoucsObj.Get() != &Object()) return;
    if (direction == ScrollDirection::Up || direction == ScrollDirection::Down) {
        _push = direction == ScrollDirection::Up ? Push::Away : Push::Closer;
        if (!_scrollCoroutine.IsRunning()) _scrollCoroutine = StartRoutine(ScrollOnKeyBoard());
    } else {
        StopScroll();
    }
}

void KeyboardDragObject::StopScroll() {
    _scrollCoroutine.Stop();
    _scrollCoroutine = {};
    _depthTween.Kill();
    _push = Push::None;
}

platform::Routine KeyboardDragObject::ScrollOnKeyBoard() {
    for (;;) {
        _depth = std::clamp(_depth, MinDepth, MaxDepth);
        const float step = _push == Push::Away ? StickStep : -StickStep;
        targetDepth = std::clamp(_depth + step, MinDepth, MaxDepth);
        const float from = _depth;
        const float to = targetDepth;
        _depthTween = TweenProgress(*this, "depth", StickTweenSeconds,
                                    [this, from, to](float progress) { _depth = from + (to - from) * progress; });
        SetPosition();
        co_await platform::NextFrame();
    }
}

}  // namespace RidizuZO
