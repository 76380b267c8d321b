// The file browser and the scene menu, which slide in over the play panel.

#include "shell/InterfaceAnimation.h"

#include "foundation/LogHelper.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/menu/SceneSelect.h"
#include "shell/interface/Layout.h"
#include "shell/interface/Panels.h"

namespace RidizuZO {
namespace {

/// What was to follow an earlier fade of the panel no longer does.
Tween Fade(SceneObject& panel, float alpha) {
    // Without this, a panel shown again within the 0.3 s of its fade-out would still be switched
    // off by the old completion.
    KillTweens(GroupOf(panel));
    return TweenAlpha(GroupOf(panel), alpha, layout::SlideSeconds);
}

void FadeIn(SceneObject& panel) {
    panel.SetActive(true);
    // A panel caught halfway through fading out starts again from transparent.
    GroupOf(panel).SetAlpha(0);
    Fade(panel, 1);
}

}  // namespace

void InterfaceAnimation::MoveInterface(SceneObject& panel, float endY) {
    const auto& scenes = *SceneManager::Singleton();
    // Both conditions must hold for the lift. The play panel, sent to -100, then ends at -50.
    const bool isInFrontRow = !scenes.ScreenCanChange() && scenes.CurrentSeatType() == SeatType::Front;
    TweenAnchoredY(RectOf(panel), endY + (isInFrontRow ? layout::FrontSeatLift : 0), layout::SlideSeconds);
}

void InterfaceAnimation::SetManipulatorRootBlocksRaycasts(bool blocks) {
    if (ManipulatorRoot) GroupOf(*ManipulatorRoot).SetBlocksRaycasts(blocks);
}

void InterfaceAnimation::ShowControls(bool show, float playPanelY) {
    MoveInterface(*InterfacePlayTrans, playPanelY);
    // Raycasts change only when the fade ends, so controls that fade in take no clicks until they
    // are fully visible. A fade the other way drops the pending switch.
    Fade(*ManipulatorRoot, show ? 1 : 0).OnComplete([this, show] { SetManipulatorRootBlocksRaycasts(show); });
    _globalSettingsBar->SetActive(show);
}

bool InterfaceAnimation::IsInterfaceDirShow() const {
    return InterfaceDirRootTrans && InterfaceDirRootTrans->IsActive();
}

void InterfaceAnimation::ShowOrHideDirInPlay() {
    ResetInterfaceSceneSelect();
    if (IsInterfaceDirShow()) {
        LogHelper::Info("InterfaceAnimation HideDirInPlay");
        HideBrowser();
        return ShowControls(true, layout::PlayPanelY);
    }
    LogHelper::Info("InterfaceAnimation ShowDirInPlay");
    SetDepthAndScale(*InterfaceDirRootTrans, layout::BrowserShownZ, layout::BrowserShownScale);
    MoveInterface(*InterfaceDirRootTrans, layout::BrowserShownY);
    FadeIn(*InterfaceDirRootTrans);
    ShowControls(false, layout::PlayPanelUnderBrowserY);
}

void InterfaceAnimation::HideBrowser() {
    SceneObject& browser = *InterfaceDirRootTrans;
    MoveInterface(browser, layout::BrowserHiddenY);
    Fade(browser, 0).OnComplete([this, &browser] {
        // Asked when the fade ends, not when it starts: if the home interface is up by then, the
        // browser jumps to its height there and fades back in instead of being switched off.
        if (!_isInHomeInterface) return browser.SetActive(false);
        RectOf(browser).SetAnchoredY(layout::BrowserHomeY);
        FadeIn(browser);
    });
}

void InterfaceAnimation::ShowOrHideSceneSelect(bool isClose) {
    HideBrowser();
    if (!InterfaceCinemaSceneTrans) {
        InterfaceCinemaSceneTrans = _playRoot->AddChild("SceneSelect", BuildSceneSelect);
        // Leaves the new menu inactive, so that it does not count as up below, and makes its first
        // slide start from 518.
        PutAway(*InterfaceCinemaSceneTrans, layout::SceneSelectCreatedY);
    }
    const bool isMenuUp = InterfaceCinemaSceneTrans->IsActiveSelf();
    const bool isBrowserUp = InterfaceDirRootTrans->IsActiveSelf();
    // `HideBrowser` has only started a fade, so a browser that was showing still counts as up
    // here. With `isClose`, either panel being up is enough to restore the controls, and with
    // neither up nothing happens. Without it, the menu opens unless both are up.
    if (isClose ? isMenuUp || isBrowserUp : isMenuUp && isBrowserUp) {
        HideSceneSelect();
    } else if (!isClose) {
        ShowSceneSelect();
    }
}

void InterfaceAnimation::ShowSceneSelect() {
    LogHelper::Info("InterfaceAnimation ShowSceneSelect");
    MoveInterface(*InterfaceCinemaSceneTrans, layout::SceneSelectShownY);
    FadeIn(*InterfaceCinemaSceneTrans);
    ShowControls(false, layout::PlayPanelUnderSceneSelectY);
}

void InterfaceAnimation::HideSceneSelect() {
    LogHelper::Info("InterfaceAnimation HideSceneSelect");
    ResetInterfaceSceneSelect();
    ShowControls(true, layout::PlayPanelY);
}

void InterfaceAnimation::ResetInterfaceSceneSelect() {
    if (!InterfaceCinemaSceneTrans) return;
    SceneObject& menu = *InterfaceCinemaSceneTrans;
    MoveInterface(menu, layout::SceneSelectHiddenY);
    // The menu stays active until its fade ends, and `ShowOrHideSceneSelect` counts it as up for
    // that long.
    Fade(menu, 0).OnComplete([&menu] { menu.SetActive(false); });
}

}  // namespace RidizuZO
