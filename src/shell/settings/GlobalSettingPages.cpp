/*
 * Fills the pages of the settings panel with rows, each an icon, a caption and a control. Small
 * helpers make the row and the control and attach the behaviour that carries out the setting, so
 * the page builders read as lists whose order is the order on screen. Dialogs hang on the panel
 * and not on the page, which is why the builders take both. Rows that need more than a name, an
 * icon and a caption have a function of their own.
 */
#include "shell/settings/GlobalSettingPages.h"

#include "controls/options/PlayOptions.h"
#include "media/pin/HiddenDirectorySwitcher.h"
#include "pcserver/cast/CastingSwitcher.h"
#include "shares/ui/NetworkHistorySwitcher.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/prompts/ControllerMapScript.h"
#include "shell/settings/ClearingButtons.h"
#include "shell/settings/PictureDurationButton.h"
#include "shell/settings/SettingMenus.h"
#include "shell/settings/SettingSwitches.h"
#include "shell/theme/Controls.h"
#include "telemetry/UserFeedbackUIManager.h"

namespace RidizuZO {
namespace {

// As wide as a popdown, so that the text buttons line up with the menus of other rows.
const Place ActionButton{.size = {theme::PopdownWidth}};

/// One line of a page. Its control has the name.
struct Entry {
    // Also the stem for the names of related objects: "ClearCache" gives "ClearCacheRow",
    // "ClearCachePanel", "ClearCacheNo" and "ClearCacheYes". It should therefore be unique among
    // the entries.
    std::string name;
    IconName icon;
    Term caption;
};

// The suffix keeps the row's name apart from that of its control, which bears the plain name.
SceneObject& RowFor(SceneObject& page, const Entry& entry) {
    return SettingRow(page, entry.name + "Row", entry.icon, entry.caption);
}

template <class Behaviour>
SceneObject& SwitchRow(SceneObject& page, const Entry& entry) {
    auto& row = RowFor(page, entry);
    // The behaviour is made without arguments, so one that needs some, such as `CastingSwitcher`,
    // cannot use this helper.
    Switch(row, entry.name).Object().Add<Behaviour>();
    // Given back so that a caller can add more to the row, as the hand tracking entry does with
    // its help button.
    return row;
}

template <class Behaviour>
void MenuRow(SceneObject& page, const Entry& entry) {
    // The behaviour sits on the popdown's own object and, as with the switches, must need no
    // arguments.
    Popdown(RowFor(page, entry), entry.name).Object().Add<Behaviour>();
}

template <class Behaviour>
void StepperRow(SceneObject& page, const Entry& entry) {
    // Here `AddStepper` gets the behaviour's type and attaches it itself, unlike the two helpers
    // above.
    AddStepper<Behaviour>(RowFor(page, entry), entry.name);
}

// Makes the question sheet and gives its parts to a `ConfirmedButton`. The entry's caption serves
// as the title, so the dialog and the row that opened it read alike.
ConfirmedButton::ClearPanel Confirmation(SceneObject& panel, const Entry& entry, const Term& question,
                                         const Term& action) {
    // As a child of the panel, the sheet does not vanish along with the button's page;
    // `ConfirmedButton::OnDisable` hides it then.
    auto& sheet = Area(panel, entry.name + "Panel");
    const DialogParts dialog = AsDialog(sheet, entry.caption);
    Paragraph(dialog.body, "Question", question);
    // `ConfirmedButton` expects an inactive panel, and shows it on the first click.
    sheet.SetActive(false);
    return {.object = sheet,
            .noButton = TextButton(dialog.buttons, entry.name + "No", "Global Settings Cancel"_term),
            .yesButton = TextButton(dialog.buttons, entry.name + "Yes", action, {}, {.style = ButtonStyle::Danger})};
}

void CacheRow(SceneObject& page, SceneObject& panel) {
    const Entry entry{"ClearCache", "cleaning_services"_icon, "Global Settings Cache"_term};
    const Term action = "Global Settings Cache Clear"_term;
    auto& row = RowFor(page, entry);
    // Starts empty, as `CacheSettingScript` writes the size each time it is enabled. It is made
    // before the button because the script takes it as an argument.
    auto& size = Label(row, "Size", {}, {}, {.style = theme::Detail});
    TextButton(row, entry.name, action, ActionButton)
        .Object()
        .Add<CacheSettingScript>(Confirmation(panel, entry, "Global Settings Cache Question"_term, action), size);
}

// Like the cache row but without a size. The button and the sheet's Yes share one caption, so the
// user confirms the very words that were clicked.
void FactoryResetRow(SceneObject& page, SceneObject& panel) {
    const Entry entry{"FactoryReset", theme::icons::Reset, "Global Settings Factory Reset"_term};
    const Term action = "Global Settings Factory Reset Action"_term;
    TextButton(RowFor(page, entry), entry.name, action, ActionButton)
        .Object()
        .Add<FactoryResetScript>(Confirmation(panel, entry, "Global Settings Factory Reset Question"_term, action));
}

/// The switch that allows casting, with the tip that shows while restricted mode disables it.
void CastingRow(SceneObject& page) {
    auto& row = RowFor(page, {"Casting", "cast_connected"_icon, "Global Settings Casting"_term});
    auto& tip = Label(row, "DisableTip", "Global Settings Casting Disabled"_term, {}, {.style = theme::Detail});
    // Starts hidden, and `CastingSwitcher` gets the tip to show it when needed.
    tip.Object().SetActive(false);
    Switch(row, "Casting").Object().Add<CastingSwitcher>(tip.Object());
}

void FeedbackRows(SceneObject& page) {
    // Asked once, while the page is built. Without a feedback form the switch for attaching logs
    // would have no use either, so both rows are left out.
    if (!UserFeedbackUIManager::IsAvailable()) return;
    SwitchRow<AddAttachmentSwitcher>(page, {"AddAttachment", "attach_file"_icon, "Global Settings Attach Logs"_term});
    auto& row = RowFor(page, {"UserFeedBack", "feedback"_icon, "Global Settings Feedback"_term});
    OnClick(TextButton(row, "UserFeedBack", "Global Settings Open"_term, ActionButton), [] {
        // Raised before the form is shown, so that an open menu is told to close first.
        ActionManager::NeedCloseAllPopdownMenu.Raise();
        UserFeedbackUIManager::ShowForm();
    });
}

/// The tip on hand tracking goes on OK, on Back, and when the settings close.
class HandTrackingTipOK final : public HandlesBack<SpriteButtonBehaviour> {
public:
    explicit HandTrackingTipOK(SceneObject& tip) : _tip(tip) {}

    bool OnBackButtonClick() override {
        // The component sits on a button inside the tip and goes with it, so no member may be used
        // after this.
        _tip->Destroy();
        return true;
    }

private:
    void OnButtonClicked() override { _tip->Destroy(); }
    // Without this, a tip left open when the settings close would be there again at the next
    // opening.
    void OnDisable() override { _tip->Destroy(); }

    Ref<SceneObject> _tip;
};

// Builds the tip afresh for each press of the help button, where the confirmation sheets are built
// once and then hidden and shown.
void BuildHandTrackingTip(SceneObject& tip) {
    Locate(tip, Whole);
    const DialogParts dialog = AsDialog(tip, "Global Settings Hand Tracking"_term);
    Paragraph(dialog.body, "Text", "Global Settings Hand Tracking Tip"_term);
    TextButton(dialog.buttons, "HandTrackingTipOK", "Tutorials OK"_term, {.size = {176}},
               {.style = ButtonStyle::Primary})
        .Object()
        .Add<HandTrackingTipOK>(tip);
}

}  // namespace

void BuildGeneralPage(SceneObject& page, SceneObject& panel) {
    MenuRow<LanguageMenuManager>(page, {"Language", "language"_icon, "Global Settings Language"_term});
    MenuRow<LogLevelMenuManager>(page, {"LogLevel", "description"_icon, "Global Settings Log Level"_term});
    SwitchRow<AudioEffectSwitcher>(page, {"AudioEffect", "music_note"_icon, "Global Settings Sounds"_term});
    SwitchRow<ShowThumbnailSwitcher>(page, {"ShowThumbnail", theme::icons::Photo, "Global Settings Thumbnails"_term});
    SwitchRow<HiddenDirectorySwitcher>(page, {"ShowHidden", "lock"_icon, "Global Settings Show Hidden"_term});
    // From here on the rows need extra parts. Only the last two get the panel, since they hang a
    // confirmation sheet on it.
    CastingRow(page);
    FeedbackRows(page);
    CacheRow(page, panel);
    FactoryResetRow(page, panel);
}

// The panel goes unused and unnamed, as no row here opens a dialog; the parameter keeps the
// signature equal to that of the other page builders.
void BuildPlaybackPage(SceneObject& page, SceneObject&) {
    SwitchRow<ContinueWatchSwitcher>(page, {"ContinueWatch", "history"_icon, "Global Settings Continue Watching"_term});
    SwitchRow<NetworkHistorySwitcher>(page, {"NetworkHistory", "dns"_icon, "Global Settings Network History"_term});
    MenuRow<HttpMaxConnManager>(page, {"HttpMaxConn", "lan"_icon, "Global Settings Http Connections"_term});
    StepperRow<PictureDurationButton>(page, {"PictureDuration", "slideshow"_icon, "Global Settings Slideshow"_term});
    StepperRow<BlueToothAudioDelayButton>(page,
                                          {"BlueToothDelay", "bluetooth"_icon, "Global Settings Bluetooth Delay"_term});
    SwitchRow<OverlaySwitcher>(page, {"Overlay", "hd"_icon, "Global Settings Overlay"_term});
    SwitchRow<PresentationModeSwitcher>(page,
                                        {"PresentationMode", "co_present"_icon, "Global Settings Presentation"_term});
}

void BuildDisplayPage(SceneObject& page, SceneObject&) {
    MenuRow<DisplayFrequencyButtonScript>(page,
                                          {"DisplayFrequency", "speed"_icon, "Global Settings Refresh Rate"_term});
    MenuRow<ResolutionScaleManager>(page, {"ResolutionScale", "aspect_ratio"_icon, "Global Settings Resolution"_term});
    MenuRow<SharpenTypeManger>(page, {"SharpenType", "details"_icon, "Global Settings Sharpening"_term});
    MenuRow<AntiAliasingManager>(page, {"AntiAliasing", "blur_on"_icon, "Global Settings Anti Aliasing"_term});
    SwitchRow<PassThroughSwitcher>(page, {"PassThrough", "visibility"_icon, "Global Settings Passthrough"_term});
    SwitchRow<ScreenMirroring>(page, {"ScreenMirroring", "cast"_icon, "Global Settings Mirroring"_term});
    SwitchRow<ShowFPSSwitcher>(page, {"ShowFPS", "analytics"_icon, "Global Settings Debug Info"_term});
}

void BuildControlPage(SceneObject& page, SceneObject& panel) {
    MenuRow<ThumbStickMenuManager>(page, {"ThumbStick", "gamepad"_icon, "Global Settings Controller Settings"_term});
    StepperRow<FastFowardOffsetButton>(page, {"FastForward", "fast_forward"_icon, "Global Settings Seek Step"_term});

    auto& hands = SwitchRow<HandTrackingSwitcher>(
        page, {"HandTracking", "front_hand"_icon, "Global Settings Hand Tracking"_term});
    auto& help = IconButton(hands, "HandTrackingHelp", "help_outline"_icon, {.size = {theme::TargetSmall}});
    // Moves the help button in front of the switch. If the switch is at 2 and the new button at 3,
    // the button goes to 2 and the switch to 3, so the switch stays at the row's end.
    help.Object().SetSiblingIndex(help.Object().SiblingIndex() - 1);
    // The handler keeps a reference to the panel, which must therefore outlive the button.
    OnClick(help, [&panel] { panel.AddChild("HandTrackingTip", BuildHandTrackingTip); });

    auto& map = RowFor(page, {"SettingsControllerMap", "sports_esports"_icon, "Controller Map"_term});
    TextButton(map, "SettingsControllerMap", "Global Settings Open"_term, ActionButton)
        .Object()
        .Add<ControllerMapScript>(panel);
}

}  // namespace RidizuZO
