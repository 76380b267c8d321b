#pragma once

#include "shell/widgets/Gaze.h"

namespace RidizuZO {

class SpriteButton;

/// While it is enabled, hears of each release of the trigger, and whether that was on its object or elsewhere. The one
/// enabled last is asked first. This is how a menu closes on a click outside it.
class OnTriggerUpEventObj : public Component {
protected:
    /// An override calls these.
    void OnEnable() override;
    void OnDisable() override;

    /// Each returns true to keep the release from older menus.
    virtual bool OnTriggerOtherObject() { return true; }
    virtual bool OnTriggerSelfOrChildObject() { return false; }

    /// Hides its object, by its `UIAnimations` if it has one.
    void Close();

private:
    bool OnTriggerUp();
};

/// Closes its object on a release anywhere else.
class NormalMenuOnTriggerUpEvent final : public OnTriggerUpEventObj {
    bool OnTriggerOtherObject() override;
};

/// The same, but not on a release on `exclusiveGo`: the button that opened it, whose click toggles it.
class PopOverOnTriggerUpEventObj final : public OnTriggerUpEventObj {
public:
    explicit PopOverOnTriggerUpEventObj(SceneObject& exclusiveGo) : _exclusiveGo(exclusiveGo) {}

private:
    bool OnTriggerOtherObject() override;

    Ref<SceneObject> _exclusiveGo;
};

/// For the folder settings menu: keeps the pointer from the file tiles while it is open, and deselects the button that
/// opened it when it closes it.
class SettingMenuOnTriggerUpObj final : public OnTriggerUpEventObj {
public:
    explicit SettingMenuOnTriggerUpObj(SpriteButton& opener);

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnTriggerOtherObject() override;

    Ref<SpriteButton> _spriteButton;
};

}  // namespace RidizuZO
