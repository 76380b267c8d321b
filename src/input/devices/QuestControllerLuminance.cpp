/*
 * Keeps the light on the shared controller material in step with where the user is: bright in the
 * home interface, and otherwise as the picture's angle and the scene demand. Awake subscribes to
 * the events that can change this, and each of them sets both shader values anew.
 */
#include "input/devices/QuestControllerLuminance.h"

#include "foundation/ActionManager.h"
#include "platform/render/Material.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {
namespace {

struct Lighting {
    float ambient, light;
};
constexpr Lighting Bright{0.55f, 0.4f}, Dim{0.4f, 0.3f}, Dark{0.3f, 0.3f};

// A 360 degree picture hides the scene, so it is checked first. Without a screen the scene alone
// decides: SpaceScene gives Dim, an indoor cinema Dark.
Lighting LightingInPlay() {
    const auto* screen = VideoTextureManager::Singleton();
    const TextureAngleType angleType = screen ? screen->CurTextureAngleType() : TextureAngleType::NoVR;
    const SceneModelNames scene = SceneManager::Singleton()->ActiveScene();
    if (angleType == TextureAngleType::Angle360) return Bright;
    const bool isOutdoors = scene == SceneModelNames::SpaceScene || scene == SceneModelNames::LunarCinemaMesh;
    return angleType == TextureAngleType::Angle180 || isOutdoors ? Dim : Dark;
}

}  // namespace

void QuestControllerLuminance::Awake() {
    const auto inPlay = [this] { ChangeControllerLuminace(false); };
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, &QuestControllerLuminance::ChangeControllerLuminace);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, inPlay);
    ActionManager::OnCurrentSceneChanged.Subscribe(this, inPlay);
    // Events only tell of changes, so the first state is set by hand.
    ChangeControllerLuminace(true);
}

void QuestControllerLuminance::ChangeControllerLuminace(bool isHomeInterface) {
    const Lighting lighting = isHomeInterface ? Bright : LightingInPlay();
    _material->SetFloat("_AmbientIntensity", lighting.ambient);
    _material->SetFloat("_LightIntensity", lighting.light);
}

}  // namespace RidizuZO
