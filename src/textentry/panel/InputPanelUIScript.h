#pragma once

#include <string>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

class PopupAnimation;
class SpriteButton;
class ZorVixInputField;

/// The base of the pop-up panels that take one line of text from the VR keyboard. It turns the keyboard's keys into
/// key events for its field, mirrors the field's text into the keyboard's pre-edit line, hands Enter to
/// `OnEnterKeyClick`, and closes keyboard and panel on submit or cancel. A subclass overrides what it needs, and
/// calls `AddKeyboardEvent` when it shows the keyboard. Main thread.
class InputPanelUIScript : public Component {
public:
    struct Parts {
        Ref<ZorVixInputField> inputField;
        /// Shown around the field while it is edited.
        Ref<SceneObject> border;
    };

    explicit InputPanelUIScript(Parts parts) : _parts(std::move(parts)) {}

    /// Sets the field's text, with its change event.
    void SetSearchContent(const std::string& content);
    /// Shows the keyboard in front of the home interface, and listens to it.
    void ShowKeyboardForField();

    virtual void OnInputFiledEnabled() {}
    virtual void OnEnterKeyClick() {}
    /// One UTF-16 unit, as the keyboard sends it; the subclasses type their starting values through it too.
    virtual void OnVRKeyboardButtonDown(const std::u16string& value);
    virtual void OnBackspaceKeyClick();
    virtual void OnSubmit();
    virtual void OnCancel();
    virtual void AddKeyboardEvent();
    virtual void RemoveKeyboardEvent();

protected:
    void Awake() override;
    void OnDisable() override;

    ZorVixInputField& Field() const;
    /// The field submitted itself on the computer's Return, having typed what the input method still composed: the
    /// panel takes it as the keyboard's Enter.
    virtual void OnFieldSubmit() { OnEnterKeyClick(); }

    Parts _parts;
    Ref<SpriteButton> InputFieldSpriteButton;
    Ref<PopupAnimation> _popupAnimation;

private:
    void OnFieldChanged(const std::string& text);
    void CloseSteps();
};

/// The VR keyboard of a field that stands in a page or a dialog of its own, and not in a pop-up panel: a click on the
/// field, or its focus, shows the keyboard and types there, and the keyboard's Enter submits the field, as a real
/// keyboard's does. `ShowKeyboardForField` opens it at once; `OnCancel` puts it away.
class FieldKeyboard final : public InputPanelUIScript {
public:
    explicit FieldKeyboard(ZorVixInputField& field);

    void OnEnterKeyClick() override;

private:
    void Awake() override;
    /// The field's own submit reaches its listeners as it is; the keyboard only goes away.
    void OnFieldSubmit() override;

    bool _isRaisingSubmit = false;
};

}  // namespace RidizuZO
