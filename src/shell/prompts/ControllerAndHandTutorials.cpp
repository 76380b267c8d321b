/*
 * Shows the control pages that suit the current input and remembers that they were seen. The
 * builder picks the type once and gives it to the component, so Skip marks the pages that were
 * really shown, even if the user has changed device since. Finishing the pages leads to Skip,
 * which also runs the waiting action and closes the setting root.
 */
#include "shell/prompts/ControllerAndHandTutorials.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcstream/PlayerAPIManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/prompts/TutorialPages.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {
namespace {

TutorialType TypeInUse() {
    // Playing from a PC outranks the device, so hands get the desktop pages too.
    if (PlayerAPIManager::IsPlaying()) return TutorialType::QuilcastControlerTutorial;
    return DeviceInUse() == GuideDevice::Hands ? TutorialType::HandTutorial : TutorialType::ControllerTutorial;
}

}  // namespace

// A stored 0 means not seen yet. The desktop type falls to the default and is never reported as
// needed.
bool ControllerAndHandTutorials::NeedShowTutorial() {
    switch (TypeInUse()) {
        case TutorialType::HandTutorial: return PlayerPrefsSetting::GetHandTutorialShow() == 0;
        case TutorialType::ControllerTutorial: return PlayerPrefsSetting::GetControllerTutorialShow() == 0;
        default: return false;
    }
}

void ControllerAndHandTutorials::Awake() {
    InterfaceAnimation::Singleton()->IsControllerTutorialsShow = true;
    Object().Require<TutorialPages>().OnFinished.Subscribe(this, &ControllerAndHandTutorials::Skip);
}

void ControllerAndHandTutorials::Skip() {
    switch (_tutorialType) {
        case TutorialType::HandTutorial: PlayerPrefsSetting::SetHandTutorialShow(); break;
        case TutorialType::ControllerTutorial: PlayerPrefsSetting::SetControllerTutorialShow(); break;
        case TutorialType::QuilcastControlerTutorial: PlayerPrefsSetting::SetQuillcastControllerTutorialShow(); break;
    }
    // The static action is emptied before it runs, so it cannot run a second time if it leads back
    // here.
    if (OnComplete) console::Guard(std::exchange(OnComplete, {}));

    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    shell.IsControllerTutorialsShow = false;
    shell.ShowOrHideSettingRoot(false);
    Object().Destroy();
}

void BuildControllerAndHandTutorials(SceneObject& panel) {
    const TutorialType type = TypeInUse();
    const GuideDevice device = DeviceInUse();
    std::vector<TutorialPages::Page> pages;
    for (const auto& entry : type == TutorialType::QuilcastControlerTutorial ? DesktopGuide() : PlaybackGuide(device)) {
        pages.push_back(TutorialPages::Page::Of(device, entry));
    }
    Locate(panel, {.offset = {0, -theme::CanvasHeight * theme::UnitsPerMetre}});
    AsTutorial(panel, "Controls", pages);
    // Awake requires a TutorialPages on the same object, so this component is added after
    // AsTutorial.
    panel.Add<ControllerAndHandTutorials>(type);
}

}  // namespace RidizuZO
