/*
 * Turns presses on a drawn PC keyboard into virtual-key events and keeps labels and highlights in
 * step with the modifiers. Ordinary keys go out on press and release through the manager's down
 * and up events, while latching keys are held back there and toggle on click. Each toggle runs
 * through a Set method that stores the flag, updates the buttons collected by Awake() and, for
 * Shift, Ctrl, Win and Alt, raises OnIrregularButtonClick. Enabling and hiding both return
 * everything to the released state.
 */
#include "textentry/keyboard/ZorVixWindowsKeyboardItem.h"

#include "foundation/ActionManager.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/keyboard/VRKeyboardButton.h"

namespace RidizuZO {
namespace {

using enum WindowsKeyName;

constexpr float FadeSeconds = 0.2f;

struct ShiftLabels {
    WindowsKeyName key;
    std::string_view normal;
    std::string_view shifted;
};

// The keys besides the letters whose label Shift changes. A key that is absent, such as TAB, gets
// an empty label, which Relabel() takes as the sign to leave its text alone. The views point at
// string literals, so a returned label stays valid.
constexpr ShiftLabels SymbolLabels[] = {
    {OEM_3, "`", "~"},  {_0, "0", ")"},        {_1, "1", "!"},         {_2, "2", "@"},        {_3, "3", "#"},
    {_4, "4", "$"},     {_5, "5", "%"},        {_6, "6", "^"},         {_7, "7", "&"},        {_8, "8", "*"},
    {_9, "9", "("},     {OEM_MINUS, "-", "_"}, {OEM_PLUS, "=", "+"},   {OEM_4, "[", "{"},     {OEM_6, "]", "}"},
    {OEM_5, "\\", "|"}, {OEM_1, ";", ":"},     {OEM_7, "'", "\u201C"}, {OEM_COMMA, ",", "<"}, {OEM_PERIOD, ".", ">"},
    {OEM_2, "/", "?"},
};

constexpr std::string_view LowerLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Needs A to Z to be contiguous in the enum. Callers also use the enumerator's value as an offset,
// so A has to be 0: C is then 2, which gives the code 'A' + 2 = 67 and the label "c".
bool IsLetter(WindowsKeyName key) {
    return key >= A && key <= Z;
}

// Keys that stay on after a click. Their press and release are not sent, or Shift would be let go
// as soon as the finger leaves the button.
bool IsLatch(WindowsKeyName key) {
    return key == CAPITAL || key == SCROLL || key == SHIFT || key == CONTROL || key == LWIN || key == RWIN ||
           key == LMENU || key == RMENU;
}

ZorVixKeyboardManager* Manager() {
    return ZorVixKeyboardManager::Singleton();
}

}  // namespace

int ZorVixWindowsKeyboardItem::VirtualKey(KeyName key) {
    const int index = static_cast<int>(key);
    if (IsLetter(key)) return 'A' + index;
    // Counts from the first key of the run: F5 lies four after F1, so it gives 112 + 4 = 116. The
    // digits below work the same way, with _7 giving '0' + 7 = 55.
    if (key >= F1 && key <= F12) return 112 + (index - static_cast<int>(F1));
    if (key >= _0 && key <= _9) return '0' + (index - static_cast<int>(_0));
    switch (key) {
        case ESCAPE: return 27;
        case OEM_3: return 192;
        case OEM_MINUS: return 189;
        case OEM_PLUS: return 187;
        case BACK: return 8;
        case TAB: return 9;
        case OEM_4: return 219;
        case OEM_6: return 221;
        case OEM_5: return 220;
        case OEM_1: return 186;
        case OEM_7: return 222;
        case RETURN: return 13;
        case SHIFT: return 16;
        case OEM_COMMA: return 188;
        case OEM_PERIOD: return 190;
        case OEM_2: return 191;
        case CONTROL: return 17;
        // Both Win keys share one code, as they share one flag, and so do both Alt keys. The
        // modifier codes in this switch match the literals that the Set methods raise (16, 17, 91,
        // 164), so change them together.
        case LWIN:
        case RWIN: return 91;
        case LMENU:
        case RMENU: return 164;
        case SPACE: return 32;
        case APPS: return 93;
        case SNAPSHOT: return 44;
        case PAUSE: return 19;
        case INSERT: return 45;
        case HOME: return 36;
        case PRIOR: return 33;
        case DELETE: return 46;
        case END: return 35;
        case NEXT: return 34;
        case LEFT: return 37;
        case UP: return 38;
        case RIGHT: return 39;
        case DOWN: return 40;
        default: return 0;
    }
}

std::string_view ZorVixWindowsKeyboardItem::NormalLabel(KeyName key) {
    if (IsLetter(key)) return LowerLetters.substr(static_cast<int>(key), 1);
    for (const auto& labels : SymbolLabels) {
        if (labels.key == key) return labels.normal;
    }
    return {};
}

std::string_view ZorVixWindowsKeyboardItem::ShiftedLabel(KeyName key) {
    if (IsLetter(key)) return UpperLetters.substr(static_cast<int>(key), 1);
    for (const auto& labels : SymbolLabels) {
        if (labels.key == key) return labels.shifted;
    }
    return {};
}

void ZorVixWindowsKeyboardItem::Awake() {
    for (VRKeyboardButton* button : Object().GetAllInChildren<VRKeyboardButton>()) {
        // A button marked None gets no handlers and stays out of the list, so it is neither
        // relabelled nor highlighted.
        if (button->winKeyName == None) continue;
        _keyboardButtons.emplace_back(button);
        button->OnVRKeyboardButtonDown.Subscribe(this, &ZorVixWindowsKeyboardItem::HandleKeyBoardButtonDown);
        button->OnVRKeyboardButtonUp.Subscribe(this, &ZorVixWindowsKeyboardItem::HandleKeyBoardButtonUp);
        button->OnVRKeyboardButtonClicked.Subscribe(this, &ZorVixWindowsKeyboardItem::HandleKeyBoardButtonClick);
    }
    if (SceneObject* hide = Object().FindBelow("HideWinKeyboard")) {
        hide->Require<SpriteButton>().OnButtonClicked.Subscribe(this, [this] { HideKeyboard(FadeSeconds); });
    }
    // May be null; showing and hiding then switch the object without a fade.
    _keyboardCanvas = Object().GetInChildren<CanvasGroup>();
}

void ZorVixWindowsKeyboardItem::OnEnable() {
    ResetKeyStatus();
}

// The back-button event does not belong to this object, so a keyboard destroyed while shown has to
// take its handler off, or a later back press would call into a dead object.
void ZorVixWindowsKeyboardItem::OnDestroy() {
    ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixWindowsKeyboardItem::OnBackButtonClick);
}

bool ZorVixWindowsKeyboardItem::IsShown() const {
    return Object().IsActive();
}

void ZorVixWindowsKeyboardItem::ShowKeyboard(Vector3 position, Vector3 angles, float seconds) {
    // A fade-out still running would deactivate the object when it ends, so it is stopped before
    // anything else.
    _keyboardTweener.Kill();
    if (Object().IsActive()) return;
    // Taking the handler off first keeps it to one subscription, so one back press hides the
    // keyboard once.
    ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixWindowsKeyboardItem::OnBackButtonClick);
    ActionManager::OnBackButtonDown.Subscribe(this, &ZorVixWindowsKeyboardItem::OnBackButtonClick);
    Object().SetActive(true);
    SetAxisGeneratedPos(position, angles);
    if (_keyboardCanvas) {
        _keyboardTweener = TweenAlpha(*_keyboardCanvas, 1, std::max(0.f, seconds)).SetEase(Ease::InOutQuad);
    }
}

void ZorVixWindowsKeyboardItem::HideKeyboard(float seconds) {
    _keyboardTweener.Kill();
    if (Object().IsActive()) {
        ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixWindowsKeyboardItem::OnBackButtonClick);
        // Zero or a negative time, such as the manager's -1, skips the fade. Otherwise the object
        // stays active, and IsShown() true, until the tween completes.
        if (seconds <= 0 || !_keyboardCanvas) {
            Object().SetActive(false);
        } else {
            _keyboardTweener = TweenAlpha(*_keyboardCanvas, 0, seconds).SetEase(Ease::InOutQuad).OnComplete([this] {
                Object().SetActive(false);
            });
        }
    }
    // Runs even when the object was already inactive, and at once rather than after the fade, so
    // the modifier releases go out as soon as hiding begins.
    ResetKeyStatus();
}

bool ZorVixWindowsKeyboardItem::OnBackButtonClick() {
    HideKeyboard(FadeSeconds);
    return true;
}

void ZorVixWindowsKeyboardItem::SetAxisGeneratedPos(Vector3 position, Vector3 angles) {
    _defalutPosition = position;
    _defalutRotation = angles;
    Object().SetPosition(position);
    Object().SetEulerAngles(angles);
}

void ZorVixWindowsKeyboardItem::HandleKeyBoardButtonDown(const std::string&, VRKeyboardButton* key) {
    if (!key || IsLatch(key->winKeyName) || !Manager()) return;
    Manager()->OnVRWinKeyboardButtonDown.Raise(VirtualKey(key->winKeyName), isCapsLock, isScrollLock);
}

void ZorVixWindowsKeyboardItem::HandleKeyBoardButtonUp(const std::string&, VRKeyboardButton* key) {
    if (!key || IsLatch(key->winKeyName) || !Manager()) return;
    Manager()->OnVRWinKeyboardButtonUp.Raise(VirtualKey(key->winKeyName), isCapsLock, isScrollLock);
}

// Ordinary keys end in the default case because their press and release have already gone out.
// Left and right share a flag: clicking RWIN after LWIN releases Win again.
void ZorVixWindowsKeyboardItem::HandleKeyBoardButtonClick(const std::string&, VRKeyboardButton* key) {
    if (!key) return;
    switch (key->winKeyName) {
        case CAPITAL: return SetCapsLock(!isCapsLock);
        case SCROLL: return SetScrollLock(!isScrollLock);
        case SHIFT: return SetShiftDown(!isShiftDown);
        case CONTROL: return SetCtrlDown(!isCtrlDown);
        case LWIN:
        case RWIN: return SetWinDown(!isWinDown);
        case LMENU:
        case RMENU: return SetAltDown(!isAltDown);
        default: return;
    }
}

void ZorVixWindowsKeyboardItem::SetCapsLock(bool value) {
    // Shift has to go first, because releasing it relabels every key plain and would wipe out the
    // capitals. With Shift latched, "A" and "!" first return to "a" and "1"; then Caps Lock turns
    // only the letter back into "A".
    if (value && isShiftDown) SetShiftDown(false);
    isCapsLock = value;
    Relabel(true, value);
    ShowLatched(CAPITAL, value);
}

void ZorVixWindowsKeyboardItem::SetScrollLock(bool value) {
    isScrollLock = value;
    ShowLatched(SCROLL, value);
}

void ZorVixWindowsKeyboardItem::SetShiftDown(bool value) {
    isShiftDown = value;
    if (Manager()) Manager()->OnIrregularButtonClick.Raise(16, isCapsLock, isScrollLock, value);
    // The letters too, so a released Shift shows them plain even under Caps Lock.
    Relabel(false, value);
    ShowLatched(SHIFT, value);
}

void ZorVixWindowsKeyboardItem::SetCtrlDown(bool value) {
    isCtrlDown = value;
    if (Manager()) Manager()->OnIrregularButtonClick.Raise(17, isCapsLock, isScrollLock, value);
    ShowLatched(CONTROL, value);
}

void ZorVixWindowsKeyboardItem::SetWinDown(bool value) {
    isWinDown = value;
    if (Manager()) Manager()->OnIrregularButtonClick.Raise(91, isCapsLock, isScrollLock, value);
    ShowLatched(LWIN, value);
    ShowLatched(RWIN, value);
}

void ZorVixWindowsKeyboardItem::SetAltDown(bool value) {
    isAltDown = value;
    if (Manager()) Manager()->OnIrregularButtonClick.Raise(164, isCapsLock, isScrollLock, value);
    ShowLatched(LMENU, value);
    ShowLatched(RMENU, value);
}

// The locks are cleared first, so the four modifier events that follow carry both lock flags as
// false. Those events are raised even if nothing was latched, so a listener has to accept a
// release without a press.
void ZorVixWindowsKeyboardItem::ResetKeyStatus() {
    SetCapsLock(false);
    SetScrollLock(false);
    SetShiftDown(false);
    SetCtrlDown(false);
    SetWinDown(false);
    SetAltDown(false);
}

// Caps Lock passes lettersOnly and leaves digits and symbols alone; Shift changes both. With Shift
// on, the key "1" reads "!" and its "Shifted" child is hidden while the key itself carries that
// label.
void ZorVixWindowsKeyboardItem::Relabel(bool lettersOnly, bool shifted) {
    for (const auto& button : _keyboardButtons) {
        if (!button) continue;
        const KeyName key = button->winKeyName;
        if (NormalLabel(key).empty() || (lettersOnly && !IsLetter(key))) continue;
        button->SetKeyText(std::string(shifted ? ShiftedLabel(key) : NormalLabel(key)));
        if (SceneObject* second = button->Object().Find("Shifted"); second && !lettersOnly) {
            second->SetActive(!shifted);
        }
    }
}

// Goes through the whole list without stopping at a match, so if several buttons share a key name,
// they all light up together.
void ZorVixWindowsKeyboardItem::ShowLatched(KeyName key, bool latched) {
    for (const auto& button : _keyboardButtons) {
        if (button && button->winKeyName == key) button->Object().Require<SpriteButton>().SetIsSelected(latched, false);
    }
}

}  // namespace RidizuZO
