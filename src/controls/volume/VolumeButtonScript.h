#pragma once

#include <limits>
#include <vector>

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Slider;
}

namespace RidizuZO {

/// The mute button, and the keeper of the volume: the app's own output level, from 0 to 15. The slider holds the level,
/// also while muted, and a row of bars shows it. A change within 0.2 s of the last one is undone.
class VolumeButtonScript final : public SpriteButtonBehaviour {
public:
    static constexpr int MaxVolumeValue = 15;

    /// The bars are in rising order, and each stands for two levels.
    VolumeButtonScript(Ref<Slider> slider, std::vector<Ref<SpriteButton>> volumeItemList)
        : _slider(std::move(slider)), _volumeItemList(std::move(volumeItemList)) {}

private:
    void Awake() override;
    void OnButtonClicked() override;

    void OnValueChanged(float value);
    void OnScrollVolume(bool up);
    void OnSystemVolumeValueChanged(int value);
    void OnListenerCastVolumeValueChanged(int value);
    void SetSystemVolume();
    void ApplyVolumeImage();

    Ref<Slider> _slider;
    std::vector<Ref<SpriteButton>> _volumeItemList;
    double _lastChangedTime = -std::numeric_limits<double>::infinity();
    float _lastChangedValue = 0;
    bool _isVolumeOn = true;
};

}  // namespace RidizuZO
