#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"

namespace RidizuZO {

/// One language of the text keyboard's list. Picking it closes the list and, when it is another language, makes it
/// the keyboard's. Main thread.
class KeyBoardLanguageItem final : public GroupSpriteButtonBehaviour<Language> {
public:
    explicit KeyBoardLanguageItem(Language language) : GroupSpriteButtonBehaviour(language) {}
    void SetKeyboard(ZorVixKeyboardItem& keyboard) { _keyboard = keyboard; }

protected:
    Language GetCurrentType() override { return _keyboard ? _keyboard->GetCurrentKeyboardLanguage() : Value(); }
    void SetCurrentType() override {
        if (!_keyboard) return;
        _keyboard->SetCurrentKeyboardLanguage(_currentButtonType);
        _keyboard->RefreshKeyBoardPannel();
    }
    void OnButtonClicked() override {
        if (_keyboard) _keyboard->ShowLanguageSelect(false);
        GroupSpriteButtonBehaviour::OnButtonClicked();
    }

private:
    Ref<ZorVixKeyboardItem> _keyboard;
};

}  // namespace RidizuZO
