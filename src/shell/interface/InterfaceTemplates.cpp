/*
 * Builds the object tree of the main interface. `BuildMainInterface` sizes the rectangle, puts
 * `InterfaceAnimation` on it and adds the roots, whose panels are made separately.
 * `BuildHomeInterface` then fits the file browser into that rectangle and hangs the settings bar
 * and its two side plates on the browser. Both take `layout::BrowserAtHome` into account, so a
 * change to those offsets alters the outer rectangle as well as the browser's place in it.
 */
#include "shell/interface/InterfaceTemplates.h"

#include "browser/BrowserTemplate.h"
#include "controls/PlayInterface.h"
#include "foundation/ActionManager.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "playback/subtitles/VideoBufferingImage.h"
#include "shell/InterfaceAnimation.h"
#include "shell/interface/Layout.h"
#include "shell/menu/HomeRecenter.h"
#include "shell/settings/GlobalSettingManager.h"
#include "shell/settings/PassThroughButton.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/ShowCurrentPower.h"
#include "shell/widgets/TimeDisplayButton.h"

namespace RidizuZO {
namespace {

// Also the side of the square plates next to the bar, which keeps them level with it.
constexpr float BarHeight = theme::Target + theme::GapSmall;

void AsPill(SceneObject& object) {
    object.Add<Image>(BoxShape{.radius = theme::Round, .border = theme::Hairline, .borderColor = theme::Outline});
    object.Require<Image>().SetColor(theme::Surface);
    object.Require<Image>().SetRaycastTarget(true);
}

void BuildGlobalSettingsBar(SceneObject& bar) {
    Locate(bar, {.size = {layout::BarAtHome.width, BarHeight}, .offset = {0, layout::BarAtHome.y}, .floats = true});
    AsPill(bar);
    AsRow(bar, {.gap = 0, .align = Anchor::Center});
    ClockButton(bar, "TimeDisplayButton");
    BatteryIndicator(bar, "BatteryButton", {.size = {theme::TargetSmall, theme::TargetSmall}});
    AddGlobalSettings(bar);
}

/// A plate for one button, which stands left (-1) or right (1) of the bar and shows only at home.
SceneObject& SidePlate(SceneObject& browser, std::string name, float side) {
    // The distance between the two centres: half the bar, half the plate and the gap. With a bar
    // 220 wide that is 110 + `BarHeight` / 2 + `theme::Gap`, which leaves exactly the gap between
    // their edges.
    const float x = side * ((layout::BarAtHome.width + BarHeight) / 2 + theme::Gap);
    auto& plate = Area(browser, std::move(name),
                       {.size = {BarHeight, BarHeight}, .offset = {x, layout::BarAtHome.y}, .floats = true});
    AsPill(plate);
    // The event's flag goes straight to `SetActive`. It reports changes, so the plate stays as
    // built until the first one.
    ActionManager::OnIsHomeInterfaceChange.Subscribe(&plate, &SceneObject::SetActive);
    return plate;
}

}  // namespace

void BuildMainInterface(SceneObject& interface) {
    // The browser's root is this rectangle less its offsets.
    Size(interface, theme::HomeSize + layout::BrowserAtHome.min - layout::BrowserAtHome.max);
    interface.Add<CanvasGroup>();
    interface.Add<InterfaceAnimation>();

    SceneObject& ahead = Area(interface, "CenterRoot", {.offset = {0, -theme::CanvasHeight * theme::UnitsPerMetre}});
    // These hang outside `PlayRoot`, so hiding that root does not hide them.
    ahead.AddChild("PlayControlTip", BuildPlayControlTip);
    ahead.AddChild("PlayLoadingImage", BuildPlayLoadingImage);
    ahead.AddChild("VideoBufferingImage", BuildVideoBufferingImage);

    Area(interface, "HomeRoot");
    // It starts active, so that the play panel wakes when it is made and hears of the first medium.
    Area(interface, "PlayRoot").Add<CanvasGroup>();
    Area(interface, "PlayerAPIRoot").SetActive(false);
    Area(interface, "SettingRoot").SetActive(false);
}

void BuildHomeInterface(SceneObject& root) {
    BuildInterfaceDirRoot(root);
    RectOf(root).SetAnchors({0, 0}, {1, 1});
    // The offsets take 218 from the width and 800 from the height, just what `BuildMainInterface`
    // added, so the browser comes out at `theme::HomeSize`.
    RectOf(root).SetOffsets(layout::BrowserAtHome.min, layout::BrowserAtHome.max);
    root.GetOrAdd<CanvasGroup>();

    // `BuildInterfaceDirRoot` must have made this child, since the result is used without a check.
    // The plates and the bar become its children and so move along with it.
    SceneObject& browser = *root.Find("InterfaceDir");
    IconButton(SidePlate(browser, "RecenterPlate", -1), "HomeRecenter", theme::icons::Recenter, {},
               {.selection = Selection::Keeps, .tip = "Recenter"_term})
        .Object()
        .Add<HomeRecenter>();
    PassThroughIconButton(SidePlate(browser, "PassThroughPlate", 1), "PassThroughButton")
        .Object()
        .Add<PassThroughButton>();
    browser.AddChild("Global Settings Bar", BuildGlobalSettingsBar);
}

}  // namespace RidizuZO
