/*
 * Ties an environment's look to the settings and to the screen. Awake gathers the materials,
 * applies the stored levels and subscribes to later changes. Brightness goes to the materials at
 * once and also into _lightAmbient, while reflected light sets only _lightIntensity. LateUpdate
 * reads both fields and passes them on with the screen's rectangle, so a new level needs no
 * further call.
 */
#include "playback/environment/VideoPlaySceneScript.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/recenter/RecenterScript.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "platform/render/MeshRenderer.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

// A table row with fewer entries than this still compiles and is filled up with zeros, so a new
// level needs a value in every row.
constexpr int Levels = 5;
using ByLevel = std::array<float, Levels>;

// One environment's numbers. The first scales the reflected light at every level, and the arrays
// are indexed by the brightness level.
struct LightTable {
    float rectangleLightColor;
    ByLevel lightColor;
    ByLevel lightAmbient;
    ByLevel lightmapLuminance;
};

/// By `SceneModelNames`: cinema, void, space, moon, giant screen.
// clang-format off
constexpr std::array<LightTable, 5> LightTables{{
    {0.7f, {0, 0.3875f, 0.625f, 1.25f, 2.5f}, {0, 0.1f, 0.15f, 0.2f, 0.3f}, {0, 0.2f, 0.4f, 0.6f, 0.8f}},
    {2,    {1.5f, 1.25f, 1, 0.9f, 0.8f},      {0, 0, 0, 0.02f, 0.04f},      {0, 0.15f, 0.3f, 0.45f, 0.6f}},
    {2,    {1, 1.2f, 1.7f, 3, 4},             {0, 0, 0.02f, 0.05f, 0.08f},  {0.5f, 0.7f, 0.95f, 1.2f, 1.5f}},
    {2,    {0.2f, 1, 2.1f, 2.4f, 2.8f},       {0, 0, 0.1f, 0.2f, 0.4f},     {0, 0.15f, 0.3f, 0.45f, 0.6f}},
    {2.4f, {0, 0.3875f, 0.625f, 1.25f, 2.5f}, {0, 0.1f, 0.15f, 0.2f, 0.3f}, {0, 0.055f, 0.11f, 0.22f, 0.33f}},
}};
// clang-format on

constexpr ByLevel ReflectedLightFactors{0, 0.5f, 1, 2, 3};
// The share of lightColor that is added to the ambient light.
constexpr float ColorOffset = 0.15f;

// Must be asked before a level is used as an index, since the arrays' operator[] does not check
// it.
bool IsLevel(int level) {
    return level >= 0 && level < Levels;
}

}  // namespace

void VideoPlaySceneScript::Awake() {
    RecenterScript::Singleton()->SetSceneRootHeight(0);
    for (const MeshRenderer* renderer : Object().GetAllInChildren<MeshRenderer>()) {
        if (std::ranges::count(_materials, renderer->material) == 0) _materials.push_back(renderer->material);
    }
    // Comes after the loop, because ChangeBrightness writes to the materials gathered there.
    ChangeBrightness(PlayerPrefsSetting::GetSceneBrightness());
    ChangeReflectedLight(PlayerPrefsSetting::GetReflectedLight());

    ActionManager::OnBrightnessChanged.Subscribe(this, &VideoPlaySceneScript::ChangeBrightness);
    ActionManager::OnReflectedlightChanged.Subscribe(this, &VideoPlaySceneScript::ChangeReflectedLight);
    ActionManager::OnSceneModelNeedShowChanged.Subscribe(this, &VideoPlaySceneScript::ShowHideSceneModel);
    ActionManager::OnSceneModelRotate.Subscribe(this, &VideoPlaySceneScript::RotateSceneModel);

    ActionManager::OnCurrentSceneChanged.Raise(_sceneModelName);
    ActionManager::OnSeatTypeChanged.Raise(SceneManager::Singleton()->CurrentSeatType());
    PlayerPrefsSetting::SetSceneIndex(_sceneModelName);

    const VideoTextureManager& screen = *VideoTextureManager::Singleton();
    const bool isScreenInRoom = !screen.IsFrameLock() && screen.CurTextureAngleType() == TextureAngleType::NoVR;
    // A PC stream keeps its room whatever the texture's angle type or frame lock says.
    ShowHideSceneModel(isScreenInRoom || PlayerAPIManager::IsPlaying());
    RotateSceneModel();
}

void VideoPlaySceneScript::ChangeBrightness(int level) {
    LogHelper::Info("SceneManager OnBrightnessChanged brightness : {}", level);
    if (!IsLevel(level)) return;
    // The scene's value is the row's index, and at() throws for a scene that has no row.
    const LightTable& table = LightTables.at(size_t(_sceneModelName));
    // For the cinema at level 2 this is 0.15 * 0.625 + 0.15 = 0.24375, times 0.7 about 0.171,
    // which is about 0.025 in linear light.
    _lightAmbient = Color::Grey((ColorOffset * table.lightColor[level] + table.lightAmbient[level]) * 0.7f).Linear().r;

    const float luminance = table.lightmapLuminance[level];
    // Both forms give no stars at level 0, as the luminance of space starts at 0.5 and that of the
    // others at 0. At level 4 space gets 1.5 - 0.5 = 1, and the void 0.6 * 5 = 3.
    const float stars = _sceneModelName == SceneModelNames::SpaceScene ? luminance - 0.5f : luminance * 5;
    for (const auto& material : _materials) {
        material->SetFloat("_Luminance", luminance);
        material->SetFloat("_StarsIntensity", stars);
    }
}

void VideoPlaySceneScript::ChangeReflectedLight(int level) {
    LogHelper::Info("SceneManager ChangeReflectedLight value : {}", level);
    if (!IsLevel(level)) LogHelper::Error("ChangeReflectedLight set realvalue failed:{}", level);
    // Level 2 leaves the table's strength as it is, and level 4 triples it. The materials get the
    // result in the next LateUpdate that reaches the light pass.
    _lightIntensity = IsLevel(level) ? ReflectedLightFactors[level] : 0;
}

void VideoPlaySceneScript::ShowHideSceneModel(bool needShow) {
    // Asks about passthrough again, since Awake calls this directly and not through
    // SceneManager::ShowModel.
    Object().SetActive(needShow && !SceneManager::Singleton()->IsPassthrough());
}

void VideoPlaySceneScript::RotateSceneModel() {
    // The cinema's model faces the other way: with the root at 30 degrees it is turned to 210.
    const float modelYaw = _sceneModelName == SceneModelNames::CinemaSceneModel_3Cam ? 180 : 0;
    Object().SetEulerAngles({0, RecenterScript::Singleton()->GetSceneRootYRotation() + modelYaw, 0});
}

void VideoPlaySceneScript::LateUpdate() {
    const VideoTextureManager* screen = VideoTextureManager::Singleton();
    const InterfaceAnimation* shell = InterfaceAnimation::Singleton();
    // At home, or without a screen or shell, the materials keep the light they were last given.
    if (!screen || !shell || shell->IsInHomeInterface()) return;

    // The curved screen has its size in its mesh, and leaves the plane's scale at 1.
    const Vector2 scale = screen->IsCurveScreen() ? screen->CurAspectRatio() : Vector2(screen->GetPlaneMeshRootScale());
    // The size is the full one, which RectangleLightPass halves for the shaders. In the cinema,
    // reflected light at level 3 gives a multiplier of 2 * 0.7 = 1.4.
    const RectangleLight light{
        .worldFromScreen = screen->PlaneMeshTrs().WorldPose(),
        .size = Vector2(screen->GetLeftPlaneMeshSize()) * scale,
        .multiplier = _lightIntensity * LightTables.at(size_t(_sceneModelName)).rectangleLightColor,
        .ambient = _lightAmbient,
    };
    // The count of drawn frames tells the pass whether the picture must be reduced again. Pose,
    // size and light are handed over on every call.
    _rectangleLightPass.Execute(VideoTextureManager::ShownTexture(), ZorvixPlayerGetFramesDrawn(), light, _materials);
}

}  // namespace RidizuZO
