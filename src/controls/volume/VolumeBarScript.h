#pragma once

#include "shell/theme/Place.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class CanvasGroup;
class Slider;
}  // namespace platform

namespace RidizuZO {

/// The whole of the volume control. While the pointer rests on it, it has a backdrop and the stick is for it.
class VolumeBarScript final : public SpriteButtonBehaviour {
public:
    explicit VolumeBarScript(Ref<CanvasGroup> backdrop) : _backgroundCanvas(std::move(backdrop)) {}

private:
    void OnButtonEntered() override { ShowBackGround(true); }
    void OnButtonExited() override { ShowBackGround(false); }
    void ShowBackGround(bool show);

    Ref<CanvasGroup> _backgroundCanvas;
};

/// One bar of the row. A click sets the level at its top.
class VolumeButtonItemScript final : public SpriteButtonBehaviour {
public:
    /// The bars are numbered from 1.
    VolumeButtonItemScript(Ref<Slider> slider, int number) : _slider(std::move(slider)), _number(number) {}

private:
    void OnButtonClicked() override;

    Ref<Slider> _slider;
    int _number;
};

/// The mute button and the row of bars.
void AddVolumeBar(Node parent, const Place& place);

}  // namespace RidizuZO
