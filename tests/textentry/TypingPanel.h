#pragma once

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "shell/theme/Builders.h"
#include "support/AppRig.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/InputFieldTemplate.h"
#include "textentry/keyboard/VRKeyboardButton.h"
#include "textentry/panel/InputPanelUIScript.h"

namespace RidizuZO {

/// A panel of the rig that takes one line from the keyboard, as the app's own panels will.
class TypingPanel final : public InputPanelUIScript {
public:
    using InputPanelUIScript::InputPanelUIScript;

    void OnEnterKeyClick() override {
        submitted.push_back(Field().text());
        OnSubmit();
    }

    ZorVixInputField& TheField() const { return Field(); }

    std::vector<std::string> submitted;
};

/// Puts the panel in front of the home interface, with the keyboard shown and listening. `keys` counts the keys.
/// With `notes`, the field takes several lines and has a scrollbar.
inline TypingPanel& OpenTypingPanel(test::App& app, std::vector<std::u16string>& keys,
                                    ZorVixInputField::ContentType type = ZorVixInputField::ContentType::Standard,
                                    bool notes = false) {
    SceneObject& canvas = app.Find("PlayerCanvas");
    SceneObject& root = canvas.AddChild("TypingPanel");
    Locate(root, {.size = {720, notes ? 240.f : 200.f}, .offset = {0, 260}});
    AsPanel(root);
    const InputFieldLook look{
        .placeholder = "Type here",
        .contentType = type,
        .lineType = notes ? ZorVixInputField::LineType::MultiLineNewline : ZorVixInputField::LineType::SingleLine,
        .verticalScrollbar = notes};
    ZorVixInputField& field = InputField(root, "TypingField", {.size = {640, notes ? 160.f : 72.f}}, look);
    auto& panel = root.Add<TypingPanel>(InputPanelUIScript::Parts{.inputField = &field});
    panel.ShowKeyboardForField();
    ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Subscribe(
        &root, [&keys](const std::u16string& key) { keys.push_back(key); });
    app.Find("ZorVixKeyboardKeyBoard");
    app.Step(20);
    return panel;
}

/// The key of the text keyboard that shows this label now.
inline SceneObject& KeyLabeled(test::App& app, std::string_view label) {
    SceneObject& keyboard = app.Find("ZorVixKeyboardKeyBoard");
    for (VRKeyboardButton* key : keyboard.GetAllInChildren<VRKeyboardButton>()) {
        if (key->Object().IsActive() && key->Value() == label && !key->isRimeKey) return key->Object();
    }
    throw std::runtime_error(fmt::format("No key {}", label));
}

}  // namespace RidizuZO
