/*
 * Forwards the questions that input code asks most to the singletons that know the answers, and
 * keeps no copy, so each call sees the present state.
 */
#include "input/Context.h"

#include "input/module/SourceInputManager.h"
#include "platform/render/Camera.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"

namespace RidizuZO::input {

ZorvixInputMoudule& Module() {
    return *MainProcedure::Singleton()->InputModule();
}

SceneObject& Head() {
    return Camera::Main()->Object();
}

// Without a shell the user counts as being at home.
bool IsAtHome() {
    const auto* shell = InterfaceAnimation::Singleton();
    return !shell || shell->IsInHomeInterface();
}

bool IsCustomDragging() {
    return SourceInputManager::Singleton()->IsCustomDragging();
}

bool IsFlatContent() {
    const auto* screen = VideoTextureManager::Singleton();
    return !screen || screen->CurTextureAngleType() == TextureAngleType::NoVR;
}

// The shell must exist by now, whereas IsAtHome can answer without one.
void HidePanels() {
    InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);
    InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(false);
}

}  // namespace RidizuZO::input
