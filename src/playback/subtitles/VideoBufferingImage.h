#pragma once

#include "foundation/SceneSingleton.h"

namespace platform {
class Text;
}

namespace RidizuZO {

/// The spinner, and the network's speed under it, that show while playback waits for data. Main thread only.
class VideoBufferingImage final : public SceneSingleton<VideoBufferingImage> {
public:
    VideoBufferingImage(Ref<SceneObject> spinner, Ref<SceneObject> speedTextBackground, Ref<Text> networkSpeedText)
        : _spinner(spinner), _speedTextBackground(speedTextBackground), _networkSpeedText(networkSpeedText) {}

    /// It gives way to the loading spinner.
    void ShowBufferingImage(bool show, bool showSpeed);

private:
    void Update() override;

    Ref<SceneObject> _spinner;
    Ref<SceneObject> _speedTextBackground;
    Ref<Text> _networkSpeedText;
    bool _showBufferingImage = false;
    bool _showBufferingSpeed = false;
};

/// The template, for an object on a canvas that stays active while the play panel is hidden.
void BuildVideoBufferingImage(SceneObject& root);

}  // namespace RidizuZO
