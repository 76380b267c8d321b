/*
 * Connects one input field to the shared text keyboard. Clicking the field's button shows the
 * keyboard, subscribes this panel to its events and activates the field; each key then becomes an
 * event that the field processes. Submit and cancel run the same closing steps, which end by
 * unsubscribing. Since subscribing first clears all the manager's listeners, the panel that
 * subscribed last receives the keys. FieldKeyboard also opens on focus and passes Enter on as the
 * field's submit.
 */
#include "textentry/panel/InputPanelUIScript.h"

#include "foundation/helpers/SceneObjects.h"
#include "platform/scene/Scene.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {
namespace {

constexpr float FadeSeconds = 0.2f;

// Creates the manager on demand, so callers get a reference without a null check. Code that should
// not build keyboards as a side effect, such as RemoveKeyboardEvent(), asks Singleton() instead.
ZorVixKeyboardManager& Keyboards(Component& owner) {
    if (ZorVixKeyboardManager* manager = ZorVixKeyboardManager::Singleton()) return *manager;
    // A panel that wakes before start-up has made the keyboards makes them itself.
    SceneObject* sceneRoot = Scene::Current().Find("SceneRoot");
    SceneObject& holder = sceneRoot ? sceneRoot->AddChild("ZorVixKeyboardKeyBoardManager")
                                    : owner.Object().AddChild("ZorVixKeyboardKeyBoardManager");
    auto& manager = holder.Add<ZorVixKeyboardManager>();
    manager.Init();
    return manager;
}

}  // namespace

// Needs _parts.inputField to be set. Code that can run without a field tests it first; handlers
// raised by the field itself need no test.
ZorVixInputField& InputPanelUIScript::Field() const {
    return *_parts.inputField;
}

void InputPanelUIScript::Awake() {
    _popupAnimation = Object().Get<PopupAnimation>();
    if (_parts.inputField) InputFieldSpriteButton = _parts.inputField->Object().Get<SpriteButton>();
    // Comes before the field check, so even a panel without a field puts away an open text
    // keyboard when it wakes.
    Keyboards(*this).HideKeyboard(FadeSeconds);
    if (!_parts.inputField) return;
    Field().onValueChanged.Subscribe(this, &InputPanelUIScript::OnFieldChanged);
    Field().OnInputFiledEnabled.Subscribe(this, [this] { OnInputFiledEnabled(); });
    Field().onSubmit.Subscribe(this, [this] { OnFieldSubmit(); });
    if (InputFieldSpriteButton) {
        InputFieldSpriteButton->OnButtonClicked.Subscribe(this, [this] {
            if (_parts.border) _parts.border->SetActive(true);
            ShowKeyboardForField();
        });
    }
}

void InputPanelUIScript::OnDisable() {
    RemoveKeyboardEvent();
}

void InputPanelUIScript::OnFieldChanged(const std::string& text) {
    Field().ForceLabelUpdate();
    // In input-method mode the pre-edit line holds the composition, so the field's text must not
    // overwrite it.
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    // A password shows in the pre-edit line as it shows in its field: masked.
    if (keyboards && !keyboards->IsRimeInput()) keyboards->SetPreEdit(Field().ShownText());
    (void)text;
}

void InputPanelUIScript::SetSearchContent(const std::string& content) {
    if (_parts.inputField) Field().SetText(content, true);
}

// The field is activated last. If that raises onSelect, FieldKeyboard's handler finds the keyboard
// already up and only subscribes again instead of coming back here.
void InputPanelUIScript::ShowKeyboardForField() {
    const HelperScript::KeyboardPose pose =
        HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    Keyboards(*this).ShowKeyboard(pose.position, pose.angles, FadeSeconds);
    AddKeyboardEvent();
    if (_parts.inputField) Field().ActivateInputField();
}

void InputPanelUIScript::OnVRKeyboardButtonDown(const std::u16string& value) {
    // The keyboard sends one unit at a time; anything longer is typed unit by unit.
    if (!_parts.inputField) return;
    // A character that needs a surrogate pair reaches the field as two events, high unit first.
    for (const char16_t unit : value) Field().ProcessEvent({.character = unit});
}

void InputPanelUIScript::OnBackspaceKeyClick() {
    if (_parts.inputField) Field().ProcessEvent({.key = platform::Key::Backspace});
}

// Nothing here reads or restores the text, so a cancel leaves what was typed in the field.
void InputPanelUIScript::CloseSteps() {
    Keyboards(*this).HideKeyboard(FadeSeconds);
    if (_parts.inputField) Field().DeactivateInputField(false);
    if (_parts.border) _parts.border->SetActive(false);
    if (_popupAnimation) _popupAnimation->UnPopAnimation();
    RemoveKeyboardEvent();
}

void InputPanelUIScript::OnSubmit() {
    CloseSteps();
}

void InputPanelUIScript::OnCancel() {
    CloseSteps();
}

void InputPanelUIScript::AddKeyboardEvent() {
    ZorVixKeyboardManager& keyboards = Keyboards(*this);
    // Without this, a panel that subscribes twice, by a click and then by focus, would type each
    // key twice, and a panel opened earlier would still receive keys.
    keyboards.RemoveAllEvent();
    keyboards.OnVRKeyboardButtonClick.Subscribe(this,
                                                [this](const std::u16string& value) { OnVRKeyboardButtonDown(value); });
    keyboards.OnBackspaceKeyClick.Subscribe(this, [this] { OnBackspaceKeyClick(); });
    keyboards.OnEnterKeyClick.Subscribe(this, [this] { OnEnterKeyClick(); });
}

// Removes only this panel's handlers, so a panel disabled late does not cut off another that has
// since taken over the keyboard.
void InputPanelUIScript::RemoveKeyboardEvent() {
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    keyboards->OnVRKeyboardButtonClick.Unsubscribe(this);
    keyboards->OnBackspaceKeyClick.Unsubscribe(this);
    keyboards->OnEnterKeyClick.Unsubscribe(this);
}

FieldKeyboard::FieldKeyboard(ZorVixInputField& field) : InputPanelUIScript(Parts{.inputField = field}) {}

void FieldKeyboard::Awake() {
    InputPanelUIScript::Awake();
    // A field that takes the focus by a pointer has no button to click; a keyboard already open types here now.
    Field().onSelect.Subscribe(this, [this](const std::string&) {
        if (Keyboards(*this).IsKeyBoardShow()) return AddKeyboardEvent();
        ShowKeyboardForField();
    });
}

void FieldKeyboard::OnEnterKeyClick() {
    // Copied before the closing steps deactivate the field, so listeners get the text as it stood
    // at Enter.
    const std::string text = Field().text();
    OnSubmit();
    // The base Awake() subscribed OnFieldSubmit() to this same event. The flag makes it do nothing
    // during the raise, so the closing steps run once; a submit that starts in the field finds the
    // flag false and closes the panel there.
    _isRaisingSubmit = true;
    Field().onSubmit.Raise(text);
    _isRaisingSubmit = false;
}

void FieldKeyboard::OnFieldSubmit() {
    if (!_isRaisingSubmit) OnSubmit();
}

}  // namespace RidizuZO
