/*
 * Switches its object on or off by whether the picture's angle type is the flat one, at each
 * change and each settings panel event.
 */
#include "shell/widgets/ShowInNoVRAngle.h"

#include "foundation/ActionManager.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {

void ShowInNoVRAngle::Start() {
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &ShowInNoVRAngle::Apply);
    ActionManager::OnSettingPanelShow.Subscribe(this, &ShowInNoVRAngle::FollowScreen);
    // The events tell only of later changes, so the present angle is read here.
    FollowScreen();
}

void ShowInNoVRAngle::FollowScreen() {
    if (const VideoTextureManager* screen = VideoTextureManager::Singleton()) Apply(screen->CurTextureAngleType());
}

void ShowInNoVRAngle::Apply(TextureAngleType angle) {
    Object().SetActive(_show == (angle == TextureAngleType::NoVR));
}

}  // namespace RidizuZO
