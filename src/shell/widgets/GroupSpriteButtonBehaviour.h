#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// Marks the object below which the buttons of one group lie, where they do not all have the same parent.
class RadioGroup final : public Component {};

/// One button of a radio group, which stands for one value of `T`. A subclass says where the group's value lives.
///
/// The group is every button of the same `T` below the nearest `RadioGroup`, or else below the button's parent. Its
/// `SpriteButton` must keep its selection.
template <class T>
class GroupSpriteButtonBehaviour : public SpriteButtonBehaviour {
public:
    explicit GroupSpriteButtonBehaviour(T value) : _currentButtonType(value) {}

    T Value() const { return _currentButtonType; }

    /// Shows whether this button's value is the current one. It does so by itself whenever it appears.
    virtual void SetButtonStatus() { Button().SetIsSelected(GetCurrentType() == _currentButtonType, true); }

    /// What a click does.
    void ChangeCurrentType() {
        if (GetCurrentType() == _currentButtonType) return;
        const RadioGroup* marker = Object().template GetInParent<RadioGroup>();
        const SceneObject& group = marker ? marker->Object() : *Object().Parent();
        for (GroupSpriteButtonBehaviour* other : group.GetAllInChildren<GroupSpriteButtonBehaviour>()) {
            if (other != this) other->Button().SetIsSelected(false, true);
        }
        SetCurrentType();
    }

protected:
    virtual T GetCurrentType() = 0;
    /// Makes `_currentButtonType` the group's value, and applies it.
    virtual void SetCurrentType() = 0;

    void OnEnable() override {
        if (_hasStarted) SetButtonStatus();
    }

    void Start() override {
        _hasStarted = true;
        SetButtonStatus();
    }

    void OnButtonClicked() override { ChangeCurrentType(); }

    T _currentButtonType;

private:
    /// Unlike `_spriteButton`, also for a button that has never been shown.
    SpriteButton& Button() const { return Object().template Require<SpriteButton>(); }

    bool _hasStarted = false;
};

}  // namespace RidizuZO
