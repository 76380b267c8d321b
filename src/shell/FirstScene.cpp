#include "shell/FirstScene.h"

#include "foundation/UIThread.h"
#include "foundation/jobs/ZorvixTaskManager.h"
#include "input/recenter/RecenterRoot.h"
#include "input/recenter/RecenterScript.h"
#include "library/DataBaseManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/graphics/Canvas.h"
#include "playback/environment/SceneManager.h"
#include "shares/NetworkManager.h"
#include "shell/MainProcedure.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/AudioManager.h"
#include "shell/widgets/AutoAddRaycaster.h"
#include "shell/widgets/DraggingShadeScript.h"
#include "telemetry/automation/UIAutomationManager.h"
#include "telemetry/logs/LogUploadHelper.h"

namespace RidizuZO {
namespace {

void BuildManagers(SceneObject& managers) {
    managers.Add<UIThread>();
    managers.Add<ZorvixTaskManager>();
    managers.Add<DataBaseManager>();
    managers.Add<VideoInfoToolManager>();
    managers.Add<SceneManager>();
    managers.Add<NetworkManager>();
    managers.Add<PlayerAPIManager>();
    managers.AddChild("PlayerAPILauncher").Add<PlayerAPILauncher>();
    // Before the log opens, so that it reads the day's log as the last run left it.
    managers.Add<LogUploadHelper>();
    managers.AddChild("AudioManager").Add<AudioManager>();
    managers.AddChild("DraggingShade", BuildDraggingShade);
}

void BuildPlayerCanvas(SceneObject& canvas) {
    canvas.Add<Canvas>();
    canvas.Add<AutoAddRaycaster>();
    canvas.SetLocalPosition({0, theme::CanvasHeight, theme::CanvasDistance});
    canvas.SetLocalScale(Vector3(theme::CanvasScale));
    canvas.AddChild("MainTutorials", BuildMainTutorials);
}

/// Everything that turns when the user recentres. The eyes are at its origin.
void BuildSceneRoot(SceneObject& root) {
    SceneObject& interfaceRoot = root.AddChild("InterfaceRoot");
    interfaceRoot.AddChild("PlayerCanvas", BuildPlayerCanvas);
    root.AddChild("Recenter", [&](SceneObject& ring) { BuildRecenterRing(ring, interfaceRoot); });
    root.AddChild("RecenterRoot", BuildRecenterRoot);
}

}  // namespace

void BuildFirstScene() {
    // The oldest object hears last that the app quits, and this one ends the process when it does.
    SceneObject::Create("MainProcedure").Add<MainProcedure>();
    BuildManagers(SceneObject::Create("Managers"));
    BuildSceneRoot(SceneObject::Create("SceneRoot"));
}

void StartAutomation(const std::string& address, std::uint16_t port) {
    Scene::Current().Find("PlayerCanvas")->Add<UIAutomationManager>(address, port);
}

}  // namespace RidizuZO
