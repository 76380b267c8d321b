#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// A button that shows what each control does, for the device in use and the stick as it is set up.
class ControllerMapScript final : public SpriteButtonBehaviour {
public:
    /// The map opens over the middle of `host`.
    explicit ControllerMapScript(SceneObject& host) : _host(host) {}

private:
    void OnButtonClicked() override;
    void OnDisable() override;

    /// Gives whether the map was open.
    bool Close();

    Ref<SceneObject> _host;
    Ref<SceneObject> _controllerMapObj;
};

}  // namespace RidizuZO
