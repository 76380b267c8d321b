#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// Shows the network channel's device list or the folder page of the open server, as the hub says. Main thread.
class NetworkPages final : public Component {
public:
    NetworkPages(SceneObject& devices, SceneObject& folders) : _devices(devices), _folders(folders) {}

private:
    void Awake() override;
    void Show(bool isDeviceInterface);

    Ref<SceneObject> _devices;
    Ref<SceneObject> _folders;
};

/// The folder page's refresh: the folder is read again and listed from the server.
class NetworkRefreshScript final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// The device list's refresh: every server is asked again.
class NetWorkDeviceRefreshButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
