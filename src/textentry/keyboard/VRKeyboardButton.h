#pragma once

#include <string>

#include "platform/scene/Routine.h"
#include "shell/widgets/SpriteButtonBehaviour.h"
#include "textentry/keyboard/WindowsKeyName.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

/// A key of any of the VR keyboards. Its value is always the text of its label, also where it shows an icon instead
/// (Back, Return, Cap, Language, the hide key and the space bar), so the keyboards tell keys apart by that text.
/// Main thread.
class VRKeyboardButton final : public SpriteButtonBehaviour {
public:
    /// A key of the input method's row: a candidate or a paging key.
    bool isRimeKey = false;
    /// A key of an accent pop-up.
    bool isReferenceKey = false;
    /// The PC key that it stands for, on the PC-key keyboard.
    WindowsKeyName winKeyName = WindowsKeyName::None;

    std::string Value() const;
    /// Shows a value. A key with an icon shows its label instead only with `ignoreIcon`, as "1/2" does on a Cap key.
    void SetKeyText(const std::string& value, bool ignoreIcon = false);

    Event<std::string, VRKeyboardButton*> OnVRKeyboardButtonDown;
    Event<std::string, VRKeyboardButton*> OnVRKeyboardButtonUp;
    Event<std::string, bool> OnVRKeyboardButtonEnter;
    Event<> OnVRKeyboardButtonExit;
    Event<std::string, VRKeyboardButton*> OnVRKeyboardButtonClicked;

private:
    void Awake() override;
    void OnButtonUp() override;
    void OnButtonDown() override;
    void OnButtonExited() override;
    void OnButtonEntered() override;
    void OnButtonClicked() override;
    void FindParts();
    platform::Routine Tick();

    Ref<Text> _label;
    Ref<Image> _icon;
    platform::RoutineHandle _tick;
};

}  // namespace RidizuZO
