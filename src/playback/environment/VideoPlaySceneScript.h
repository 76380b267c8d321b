#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "playback/environment/RectangleLightPass.h"

namespace RidizuZO {

/// Runs an environment from its root: announces it when it wakes, sets its brightness, lights it with the screen, and
/// shows, hides and turns it as asked. Main thread only.
class VideoPlaySceneScript : public Component {
public:
    explicit VideoPlaySceneScript(SceneModelNames sceneModelName) : _sceneModelName(sceneModelName) {}

    /// Both levels run from 0 to 4. An unknown brightness changes nothing, and an unknown reflection gives none.
    void ChangeBrightness(int level);
    void ChangeReflectedLight(int level);

    void ShowHideSceneModel(bool needShow);

    /// Faces the way that the scene root does.
    virtual void RotateSceneModel();

protected:
    void Awake() override;

private:
    void LateUpdate() override;

    const SceneModelNames _sceneModelName;
    std::vector<std::shared_ptr<Material>> _materials;  // Of every renderer below the root, each once.
    RectangleLightPass _rectangleLightPass;
    float _lightIntensity = 1;
    float _lightAmbient = 0;
};

}  // namespace RidizuZO
