/*
 * Connects the buttons and pages of the PC channel to the managers that hold its state.
 * QuillcastPages and the add button work out what is visible from the current device and channel,
 * and do so again on each refresh event. The other buttons mostly pass a click on to a manager.
 * The controller guide is built hidden when its button wakes, then faded in and out.
 */
#include "pcserver/views/QuillcastButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/helpers/SceneObjects.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/login/QuillcastLoginManager.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/prompts/ControlGuide.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

NetworkManager& Network() {
    return *NetworkManager::Singleton();
}

constexpr float GuideFadeSeconds = 0.3f;
// Applied once a frame, so the speed follows the frame rate: a full turn takes 180 frames, which
// is 2.5 seconds at 72 frames a second.
constexpr float SpinDegreesPerFrame = -2;
constexpr float GuideWidth = 900;
constexpr float GuidePictureSize = 104;
constexpr float GuideDrawingSize = 280;

/// Each control of the desktop beside a picture of it on the device in use.
void BuildQuillcastControllerMap(SceneObject& map) {
    // Stays hidden until the button fades it in.
    map.SetActive(false);
    Locate(map, {.floats = true});
    const DialogParts dialog = AsDialog(map, "Quillcast Controller Map Title"_term, GuideWidth);
    // QuillcastControllerMapScript::Awake finds the card by this exact name, and the close button
    // below by its own; a rename has to be made in both places.
    dialog.card.SetName("Pannel");
    const GuideDevice device = DeviceInUse();
    for (const GuideEntry& entry : DesktopGuide()) {
        SceneObject& row = Row(dialog.body, "Mapping", {}, {.gap = theme::GapLarge});
        SceneObject& picture =
            Area(Box(row, "Picture", {.size = Vector2(GuidePictureSize)}, {.color = theme::Sunken}), "Drawing");
        // The device is drawn at 280 units and shrunk to the 104 of its box, a scale of about
        // 0.37.
        picture.SetLocalScale(GuidePictureSize / GuideDrawingSize);
        DrawDevice(picture, device, entry.part);
        SceneObject& words = Column(row, "Words", {}, {.gap = 0});
        Paragraph(words, "Control", entry.control, theme::Strong);
        Paragraph(words, "Effect", entry.effect, theme::Detail);
    }
    TextButton(dialog.buttons, "QuillcastControllerMapClose", "Tutorials OK"_term, {.size = {176}},
               {.style = ButtonStyle::Primary});
}

// True only while the PC channel is open and no PC has been chosen.
bool ShowsPcList() {
    return ChannelScrollViewManager::Singleton()->CurChannelType() == ChannelType::Quillcast &&
           !Network().CurQuillcastDevice();
}

}  // namespace

void QuillcastPages::Awake() {
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &QuillcastPages::Apply);
    NetworkUIManager::OnSelectPageIcon.Subscribe(this, &QuillcastPages::SetSelectPageIcon);
    NetworkUIManager::OnDesktopLoading.Subscribe(this, &QuillcastPages::SetDesktopLoading);
    // The events report later changes only, so the starting state is set by hand here.
    SetSelectPageIcon(DesktopIcon::QuillcastDeviceIcon);
    SetDesktopLoading(false);
    Apply();
}

void QuillcastPages::SetSelectPageIcon(DesktopIcon icon) {
    const SelectSlots& page = _slots.page;
    // A locked PC gets the ordinary computer picture; the lock is a separate object on top of it.
    page.desktopImage->SetSprite(icon == DesktopIcon::QuillcastMacDeviceIcon ? "laptop_mac"_icon : "computer"_icon);
    page.lock->SetActive(icon == DesktopIcon::QuillcastLockDeviceIcon);
}

void QuillcastPages::SetDesktopLoading(bool show) {
    const SelectSlots& page = _slots.page;
    page.loading->Object().SetActive(show);
    page.desktopImage->Object().SetActive(!show);
    // The lock lies on the picture that has just been hidden. It does not return when loading
    // ends, but with the next icon that calls for it.
    if (show) page.lock->SetActive(false);
}

void QuillcastPages::Update() {
    if (!_slots.page.loading->Object().IsActiveSelf()) return;
    SceneObject& spinner = _slots.page.loading->Object();
    spinner.SetLocalRotation(spinner.LocalRotation() * Euler(0, 0, SpinDegreesPerFrame));
}

// Exactly one of the three pages is active: the list without a device, otherwise the files or the
// page of choices.
void QuillcastPages::Apply() {
    const DevicePtr& device = Network().CurQuillcastDevice();
    // The device is part of the test, so the files page cannot show without a PC even if the flag
    // is still set.
    const bool showsFiles = device && Network().IsQuillcastFilesShown();
    _slots.list->SetActive(!device);
    _slots.select->SetActive(device && !showsFiles);
    _slots.files->SetActive(showsFiles);
    if (device) {
        _slots.page.pcName->SetText(device->FormatedName.empty() ? device->FileName() : device->FormatedName);
    }
}

void AddQuillcastServerScript::Awake() {
    SpriteButtonBehaviour::Awake();
    // Two subscriptions, because the answer depends both on the open channel and on whether a PC
    // is chosen.
    ActionManager::OnChannelTypeChanged.Subscribe(this, &AddQuillcastServerScript::NeedShowButton);
    ActionManager::NotifyFolderSettingButtonRefresh.Subscribe(this, &AddQuillcastServerScript::NeedShowButton);
    NeedShowButton();
}

void AddQuillcastServerScript::NeedShowButton() {
    Object().SetActive(ShowsPcList());
}

void AddQuillcastServerScript::OnButtonClicked() {
    QuillcastLoginManager::ShowQuilcastLoginUI();
}

void QuillcastFileTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    // The new tab in the event is ignored; SetButtonStatus reads the current one through
    // GetCurrentType, so both ways of refreshing agree.
    ScrollViewManager::Singleton()->OnQuillcastFileTabChanged.Subscribe(
        this, [this](QuillcastFileTab) { SetButtonStatus(); });
}

void QuillcastFileTabButton::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    // Each tab switches its own page, so changing tabs hides the old page only because its button
    // hears the event as well.
    _currentRoot->SetActive(GetCurrentType() == Value());
}

QuillcastFileTab QuillcastFileTabButton::GetCurrentType() {
    return ScrollViewManager::Singleton()->CurrentQuillcastFileTab();
}

void QuillcastFileTabButton::SetCurrentType() {
    ScrollViewManager::Singleton()->SetCurrentQuillcastFileTab(Value());
    // The view type is read after the tab has been set, so the display is asked for with the state
    // that follows the change.
    FileScrollViewManager::Singleton()->HandleScrollViewDisplay(ScrollViewManager::Singleton()->CurScrollViewType());
}

void QuillcastDesktopButton::OnButtonClicked() {
    // Held by value, so the record stays usable even if the current device changes during the
    // calls below.
    const DevicePtr device = Network().CurQuillcastDevice();
    if (!device) return;
    // Only the newer kind of PC record can be mirrored; an older server or a media server gets the
    // tip instead.
    if (const auto pc = RecordCast<QuillcastDeviceInfo>(device)) return PlayerAPIManager::Singleton()->CheckAuth(pc);
    TipsManager::Singleton()->ShowTips("The device is temporarily unable to mirror screen."_term,
                                       TipsManager::TipLevel::Error);
}

void QuillcastFilesButton::OnButtonClicked() {
    Network().EneterQuillcastFiles();
}

void QuillcastDisconnectButton::OnButtonClicked() {
    if (Network().CurQuillcastDevice()) Network().BackToQuillcastScrollView();
}

bool QuillcastSelectScript::OnBackButtonClick() {
    Network().BackToQuillcastScrollView();
    return true;
}

void QuillcastInfoButton::OnButtonClicked() {
    // Toggles on the panel's own state rather than a flag, so it stays right if something else has
    // hidden the panel.
    ShowInfo(!_howToUseInfo->IsActiveSelf());
}

void QuillcastInfoButton::ShowInfo(bool show) {
    // Closing also clears the button's selected look; opening leaves it as it is.
    if (!show) _spriteButton->SetIsSelected(false, true);
    _howToUseInfo->SetActive(show);
}

void QuillcastDirectoryRefresh::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // Sets the path to what it already is. The directory view does not skip an equal path: it
    // drops its rows and page token and browses again.
    lists.SetCurrentPath(ScrollViewType::QuillcastDirectory,
                         lists.GetCurrentPath(ScrollViewType::QuillcastDirectory).value_or(""));
}

void QuillcastControllerMapScript::Awake() {
    SpriteButtonBehaviour::Awake();
    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    // The guide hangs under the cinema scene when there is one, otherwise beside the shell under
    // the shell's parent.
    SceneObject& host = shell.InterfaceCinemaSceneTrans ? *shell.InterfaceCinemaSceneTrans : *shell.Object().Parent();
    _controllerMapObj = host.AddChild("QuilcastControllerMap", BuildQuillcastControllerMap);
    _closeButton = _controllerMapObj->Find("Pannel")->FindBelow("QuillcastControllerMapClose")->Require<SpriteButton>();
    _closeButton->OnButtonClicked.Subscribe(this, &QuillcastControllerMapScript::OnCloseClick);
}

void QuillcastControllerMapScript::OnButtonClicked() {
    ZorvixEventTrackManager::UploadEventWithoutValue("open_quillcast_guide");
    HelperScript::SetActiveWithAnimation(*_controllerMapObj, GuideFadeSeconds);
}

void QuillcastControllerMapScript::OnCloseClick() {
    SceneObject& map = *_controllerMapObj;
    // The callback runs after the fade, when the map may already be destroyed, so it holds a Ref
    // and tests it.
    HelperScript::SetDisActiveWithAnimation(map, GuideFadeSeconds, [map = Ref(map)] {
        if (map) map->SetActive(false);
    });
}

}  // namespace RidizuZO
