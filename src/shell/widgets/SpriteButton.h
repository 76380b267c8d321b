#pragma once

#include <vector>

#include "platform/scene/Tween.h"
#include "platform/ui/pointer/PointerEvent.h"
#include "shell/widgets/SpriteButtonColorConfig.h"

namespace platform {
class Graphic;
}

namespace RidizuZO {

enum class ButtonAudioType { Normal, Silent, Close, Keyboard, Backspace, Switch };

struct SpriteButtonOptions {
    ButtonAudioType audioType = ButtonAudioType::Normal;
    float animationTime = 0.2f;
    float zOffset = 0;            ///< Added to its z while it is hovered, unless it scales.
    float scaleValue = 1;         ///< Multiplies its scale while it is hovered.
    bool isAutoExit = false;      ///< A click ends the hover, as if the pointer had left.
    bool isKeepSelected = false;  ///< Without this it is never selected.
    bool isAllowCancel = false;   ///< A click on it while selected deselects it.
    float minClickInterval = 0.3f;
    /// What it colours. Absent: the graphic of its own object.
    Ref<Graphic> graphic;
    /// False for one that is handed its events by another component, as the handle of a slider is.
    bool takesPointer = true;
};

/// The one button of the interface. It colours a graphic by its state, asks for sounds, refuses clicks that come too
/// fast and raises five events; what it does is up to a `SpriteButtonBehaviour` beside it. Main thread.
///
/// It makes the graphic of its object a target for the pointer, and adds an empty one if there is none.
class SpriteButton final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
public:
    explicit SpriteButton(const SpriteButtonColorConfig& colors = {}, const SpriteButtonOptions& options = {});

    /// Makes another button passive: it takes no input, and shows this one's state in its own colours.
    void AddChildButton(SpriteButton& child);

    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool isSelected, bool needAnimation = true);

    /// A disabled button takes no pointer events.
    bool IsDisabled() const { return _isDisabled; }
    void SetDisabled(bool value, bool needAnimation = true);

    bool IsHovering() const { return _isHovering; }
    /// For a button that comes to stand for something else, as a pooled tile does: its next click is not too soon.
    void ForgetLastClick();

    /// Paint one state, on the child buttons too. The first clears `IsDisabled` and the last sets it.
    void ChangeToNormal(bool needAnimation);
    void ChangeToHover(bool needAnimation);
    void ChangeToPressed(bool needAnimation);
    void ChangeToDisabled(bool needAnimation);
    void ChangeColor(Color color, bool needAnimation);
    /// Takes the hover pose, or with `reset` the rest pose.
    void SetPositionAndScale(bool reset);

    /// None of them reads the event, so `OnPointerClick({})` clicks it from code.
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

    Event<> OnButtonClicked;
    Event<> OnButtonEntered;
    Event<> OnButtonExited;
    Event<> OnButtonDown;
    Event<> OnButtonUp;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Paint(Color StateColors::* state, bool needAnimation);
    void PaintAtRest(bool needAnimation);

    SpriteButtonColorConfig _colors;
    SpriteButtonOptions _options;
    std::vector<Ref<SpriteButton>> _childSpriteButton;
    Tween _colorTweener;
    Tween _moveTweener;
    float _oriPosZ = 0;
    float _oriScaleValue = 1;
    double _lastClickTime;
    bool _isSelected = false;
    bool _isDisabled = false;
    bool _isNeedListenInput = true;
    bool _isHovering = false;
    bool _isPressing = false;
};

}  // namespace RidizuZO
