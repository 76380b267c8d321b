#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/FrameWatch.h"
#include "platform/headset/Headset.h"
#include "platform/headset/LayerCompositor.h"
#include "platform/scene/Scene.h"

namespace platform {

/// Owns the headset, the sound output and the scene, and runs their frames on the thread that made it.
class Engine {
public:
    /// `audioTarget` is as for `AudioOutput`.
    Engine(std::unique_ptr<Headset> headset, const std::string& audioTarget);

    /// Reads the input, updates the scene, and shows it to each eye, unless it would look as it did and the headset
    /// can keep showing the last frame.
    void RunFrame();

    /// Runs frames until `Scene::RequestQuit`, and then tells the scene that the program is quitting.
    void Run();

private:
    void Draw();

    // The scene goes first, while its textures and sounds still have their devices.
    std::unique_ptr<Headset> _headset;
    LayerCompositor _compositor;
    AudioOutput _audio;
    Scene _scene;
    FrameWatch _watch;
    Subscriber _subscriber;
};

}  // namespace platform
