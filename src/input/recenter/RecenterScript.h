#pragma once

#include "foundation/SceneSingleton.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// Turns the world to where the user looks: every turn and lift of the scene root, and every re-aiming of the screen.
///
/// It sits on the countdown ring, a child of the scene root that is active only while it counts.
class RecenterScript final : public SceneSingleton<RecenterScript> {
public:
    RecenterScript(Image& processImage, SceneObject& interfaceRoot);

    /// Shows the ring, which follows the head. When it is full, the scene turns to it.
    void StartRecenter();

    /// Turns the scene to the head at once.
    void Recenter();

    /// Aims the screen at the head and leaves the scene as it is, if the screen may move.
    void RecenterScreenPos();

    /// `Recenter`, and the menus with it.
    void ResetCinemaMeshByLockFrame();
    void ResetSceneRootYByCamera();
    /// Has home face where the flat screen was, or else where the user looks.
    void ResetSceneRootYByReturnHome();
    void ResetSceneRootByScreen();

    /// Lifts the scene, and keeps the menus at eye level.
    void SetSceneRootHeight(float height);

    /// From 0 to 360.
    float GetSceneRootYRotation() const;

private:
    void SingletonAwake() override;
    void Update() override;

    void FinishCountdown();
    void OnBackButtonLongClick();
    void SetSceneRootYaw(float yaw);
    SceneObject& SceneRoot() const { return *Object().Parent(); }

    Ref<Image> _processImage;
    Ref<SceneObject> _interfaceRoot;
};

/// The template of the countdown ring, for a child of "SceneRoot". It starts active, and hides itself.
void BuildRecenterRing(SceneObject& ring, SceneObject& interfaceRoot);

}  // namespace RidizuZO
