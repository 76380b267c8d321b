/*
 * Switches casting on and off from the settings. A click while casting is allowed flips the switch
 * and stops both receivers; otherwise it only opens the name panel. The panel's OnSubmit starts
 * the receivers and, if at least one runs, raises OnIsCastingChanged, which brings control back to
 * FlipOn. The stored setting, not the slider, decides which way a click goes.
 */
#include "pcserver/cast/CastingSwitcher.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/cast/AirPlayReceiver.h"
#include "pcserver/cast/CastReceivers.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/core/Utf8.h"
#include "platform/ui/controls/Slider.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/field/InputFieldTemplate.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {

using namespace theme;
using TipLevel = TipsManager::TipLevel;

void CastingSwitcher::Awake() {
    GlobalSliderSwitcher::Awake();
    if (SceneObject* row = Object().Parent()) {
        // The icon is looked up beside the switch, under the same parent; a row without one is
        // accepted.
        if (SceneObject* icon = row->Find("Icon")) _iconSpriteButton = icon->Get<SpriteButton>();
    }
    ActionManager::OnIsCastingChanged.Subscribe(this, &CastingSwitcher::FlipOn);
    const auto* start = MainProcedure::Singleton();
    SetEnable(!(start && start->IsSubAccount));
}

// Calls the base's handler directly: the setting is still off at this point, so this class's own
// OnButtonClicked would open the panel again.
void CastingSwitcher::FlipOn() {
    GlobalSliderSwitcher::OnButtonClicked();
}

void CastingSwitcher::SetEnable(bool isEnable) {
    GlobalSliderSwitcher::SetEnable(isEnable);
    if (_iconSpriteButton) _iconSpriteButton->SetDisabled(!isEnable);
    if (_disableTip) _disableTip->SetActive(!isEnable);
}

void CastingSwitcher::GetSwitcherValue() {
    _switcherValue = PlayerPrefsSetting::GetIsAllowDlnaCasting() ? 1 : 0;
}

// Inverts the stored setting rather than writing a given value, so it must run exactly once for
// each change; a second run would undo the first.
void CastingSwitcher::SetSwitcherValue() {
    GlobalSliderSwitcher::SetSwitcherValue();
    PlayerPrefsSetting::SetIsAllowDlnaCasting(!PlayerPrefsSetting::GetIsAllowDlnaCasting());
}

void CastingSwitcher::OnButtonClicked() {
    if (!_slider || !_slider->IsInteractable()) return;
    if (PlayerPrefsSetting::GetIsAllowDlnaCasting()) {
        GlobalSliderSwitcher::OnButtonClicked();
        MediaRenderer::StopCasting();
        AirPlayReceiver::StopServer();
        return;
    }
    // Built at the first use and kept, so later clicks reopen the same panel.
    if (!_castingPannelRootGo) {
        SceneObject* shell = InterfaceAnimation::Singleton() ? &InterfaceAnimation::Singleton()->Object() : nullptr;
        // The panel becomes a sibling of the shell's object, or a child of this switch when the
        // shell or its parent is absent.
        SceneObject& parent = shell && shell->Parent() ? *shell->Parent() : Object();
        _castingPannelRootGo = parent.AddChild("CastingPannel", BuildCastingPanel);
        _castingPanel = _castingPannelRootGo->Get<CastingPanelScript>();
    }
    if (_castingPanel) _castingPanel->Open();
}

void CastingPanelScript::Open() {
    Object().SetActive(true);
    if (_popupAnimation) _popupAnimation->PopAnimation();
    OnInputFiledEnabled();
    ShowKeyboardForField();
}

void CastingPanelScript::OnInputFiledEnabled() {
    // Cleared first, since the stored name is typed in below and would otherwise be added to what
    // an earlier attempt left.
    Field().SetText("", true);
    // A character outside the Basic Multilingual Plane arrives as two calls, one for each
    // surrogate.
    const std::string stored = PlayerPrefsSetting::GetDlnaCastDeviceName();
    // Typed unit by unit, so that the field's own rules apply.
    for (const char16_t unit : platform::utf8::ToUtf16(stored)) OnVRKeyboardButtonDown(std::u16string(1, unit));
    Field().ActivateInputField();
}

void CastingPanelScript::OnSubmit() {
    std::string name = Field().text();
    // The default name is also what gets stored below, so the next opening shows it as typed text.
    if (name.empty()) name = MediaRenderer::DeviceName;
    const CastReceivers::Started started = CastReceivers::Start(name);
    // A switch that shows on while nothing can be cast to would mislead: it stays off, and says why.
    if (!started.Any()) {
        // The panel stays, with the name as typed, for another try.
        TipsManager::Singleton()->ShowTips(CastReceivers::FailureText(started), TipLevel::Error);
        return;
    }
    {
        // Stored only once a receiver runs, so a failed attempt leaves the earlier name. With
        // renderer 0 and airplay -2, Any() is true: the name is stored, the switch flips, and the
        // warning follows.
        PlayerPrefsSetting::SetDlnaCastDeviceName(name);
        ActionManager::OnIsCastingChanged.Raise();
        if (started.airplay == -2) {
            TipsManager::Singleton()->ShowTips("Tips Casting AirPlay Unavailable"_term, TipLevel::Warning);
        }
    }
    InputPanelUIScript::OnSubmit();
}

void BuildCastingPanel(SceneObject& root) {
    const DialogParts dialog = AsDialog(root, "Casting Name Title"_term, 640);
    // Over the settings, and clear of the keyboard that shows below it.
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Paragraph(dialog.body, "Text", "Casting Name Text"_term, Small);
    SceneObject& row = Area(dialog.body, "Name", {.size = {Fill, Target}});
    Image& ring = Box(row, "Border", {.size = {Fill, Fill}, .margin = {-3, -3}}, {.color = Accent, .radius = 14});
    // The placeholder shows the very name that OnSubmit uses for an empty field.
    ZorVixInputField& field = InputField(
        row, "Field", Whole, {.placeholder = Caption(std::string(MediaRenderer::DeviceName)), .characterLimit = 63});
    SpriteButton& cancel = TextButton(dialog.buttons, "CastingNameCancel", "Casting Name Cancel"_term, {},
                                      {.audio = ButtonAudioType::Close});
    SpriteButton& sure =
        TextButton(dialog.buttons, "CastingNameSure", "Casting Name OK"_term, {}, {.style = ButtonStyle::Primary});
    root.Add<PopupAnimation>();
    auto& panel = root.Add<CastingPanelScript>(InputPanelUIScript::Parts{.inputField = field, .border = ring.Object()});
    // Both handlers hold a reference to the panel component, so they must not outlive it; the
    // buttons and the panel belong to the same root.
    OnClick(sure, [&panel] { panel.OnSubmit(); });
    OnClick(cancel, [&panel] { panel.OnCancel(); });
}

}  // namespace RidizuZO
