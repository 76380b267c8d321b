/*
 * Shows one toast at a time and reports the state of the USB drive through it. `ShowTips` fills in
 * the text and icon, activates the object and replaces the running sequence; `IsShowing` follows
 * that sequence. `SingletonAwake` finds the parts that `BuildToast` made, the icon by its name
 * "Image", so the two must change together. A USB status that arrives during a tutorial is
 * dropped, and the current one is read again when the tutorial state changes.
 */
#include "shell/widgets/TipsManager.h"

#include "foundation/LogHelper.h"
#include "media/usb/UsbDrivePlugin.h"
#include "platform/ui/layout/LayoutElement.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/theme/Builders.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {
namespace {

constexpr float FirstAlpha = 0.05f;
constexpr float FadeInSeconds = 0.2f;
constexpr float FadeOutSeconds = 1;
constexpr float WidestText = 1100;
/// In front of any dialog, and above the panels: their tabs, paths and buttons, a dialog's fields and buttons and the
/// keyboard below them all stay in sight. The toast's bottom edge sits here, and a longer text grows it upwards.
const Vector3 ToastPosition{0, 562, -160};

struct LevelLook {
    IconName icon;
    Color color;
};

// `Normal` takes the default, as would a level added to the enum without a case here. The two
// volume levels share a colour and differ by icon.
LevelLook LookOf(TipLevel level) {
    switch (level) {
        case TipLevel::Warning: return {"warning"_icon, theme::Warning};
        case TipLevel::Error: return {"error"_icon, theme::Danger};
        case TipLevel::Succeed: return {"check_circle"_icon, theme::Success};
        case TipLevel::ExceedVolumeAdd: return {"volume_up"_icon, theme::Warning};
        case TipLevel::ExceedVolumeSub: return {"volume_down"_icon, theme::Warning};
        default: return {"info"_icon, theme::AccentLight};
    }
}

void BuildToast(SceneObject& toast) {
    Locate(toast, {.size = {Fit, Fit}, .anchor = Anchor::Bottom});
    toast.SetLocalPosition(ToastPosition);
    toast.Add<Image>(theme::FloatingShape).SetColor(theme::Raised);
    // The toast floats in front of dialogs and would otherwise catch the pointer meant for what
    // lies behind it.
    toast.Add<CanvasGroup>().SetBlocksRaycasts(false);
    AsRow(toast, {.padding = {theme::GapLarge, theme::Gap, theme::PanelPadding, theme::Gap}});
    Icon(toast, "Image", {});
    Text& text = Label(toast, "Text", {}, {}, {.style = theme::Strong, .lines = 4});
    // The toast fits its content, so a short text keeps it narrow and a longer one wraps at this
    // width.
    text.Object().Add<LayoutElement>().SetMaxWidth(WidestText);
    // Comes last, because `SingletonAwake` looks up the children and the canvas group added above.
    toast.Add<TipsManager>();
}

}  // namespace

void TipsManager::ShowTips(const Caption& text, TipLevel level, const std::optional<std::string>& errorCode,
                           float showTime) {
    // A panel made after the tips, such as a login panel, would otherwise cover the tip that answers it.
    if (SceneObject* root = Object().Parent()) root->SetAsLastSibling();
    // The root was raised among its own siblings; this raises the toast above the hover label
    // inside the root.
    Object().SetAsLastSibling();
    // A code is joined to the resolved text, so "Failed" with code "7" reads "Failed,
    // ErrorCode:7". Without a code the caption is passed on unresolved.
    _tipText->SetText(errorCode ? Caption(fmt::format("{}, ErrorCode:{}", text.Resolve(), *errorCode)) : text);
    _iconImage->SetSprite(LookOf(level).icon);
    _iconImage->SetColor(LookOf(level).color);
    Object().SetActive(true);
    _tipCanvasGroup->SetAlpha(FirstAlpha);
    // An older sequence left running would write the same alpha, and its fade out would dim the
    // new toast.
    _seq.Kill();
    // With the default `showTime` this lasts 0.2 + 2 + 1 = 3.2 seconds. Nothing deactivates the
    // object afterwards; it is just left at zero alpha.
    _seq = Sequence(*this)
               .Append(TweenAlpha(*_tipCanvasGroup, 1, FadeInSeconds).SetEase(Ease::Linear))
               .AppendInterval(showTime)
               .Append(TweenAlpha(*_tipCanvasGroup, 0, FadeOutSeconds).SetEase(Ease::Linear));
}

void TipsManager::ShowTipsWithNoKillSeq(const Caption& text, TipLevel level, float showTime) {
    if (!IsShowing()) ShowTips(text, level, std::nullopt, showTime);
}

const std::string& TipsManager::ShownText() const {
    return _tipText->GetText();
}

void TipsManager::SingletonAwake() {
    _iconImage = Object().Find("Image")->Require<Image>();
    _tipText = Object().GetInChildren<Text>();
    _tipCanvasGroup = Object().Require<CanvasGroup>();
    if (UsbDrivePlugin* usb = UsbDrivePlugin::Singleton()) {
        usb->OnUsbStatusChanged.Subscribe(this, &TipsManager::ReportUsbStatus);
        // What was held back during a prompt shows when that ends.
        MainTutorialManager::IsTutorialChanged.Subscribe(this, [this, usb = Ref(usb)] {
            // The captured `Ref` is tested because the plugin may be gone when the event comes.
            // Without the `DETACH` test, a prompt that ends with no drive attached would announce
            // a disconnection.
            if (usb && usb->usbDriveStatus() != UsbDriveStatus::DETACH) ReportUsbStatus(usb->usbDriveStatus());
        });
    }
    Object().SetActive(false);
}

void TipsManager::ReportUsbStatus(UsbDriveStatus status) {
    // This stands before the logging, so a status that is held back is not logged either.
    if (MainTutorialManager::IsTutorialing() || status == UsbDriveStatus::PENDING) return;
    if (status == UsbDriveStatus::SUCCESS) {
        LogHelper::Log("USB file is Ready", LogLevel::Info);
    } else if (status == UsbDriveStatus::DETACH) {
        LogHelper::Log("USB file is Disconnected", LogLevel::Info);
        ShowTips("USBDisconnected"_term, TipLevel::Normal);
    } else {
        LogHelper::Log(fmt::format("USB file is Error:{}", status), LogLevel::Error);
        ShowTips("USB Error :{0}"_term, TipLevel::Error, EnumName(status));
    }
}

void BuildTipsRoot(SceneObject& root) {
    Locate(root, Whole);
    root.AddChild("Tips", BuildToast);
    root.AddChild("HoverLabel", BuildHoverLabel);
}

}  // namespace RidizuZO
