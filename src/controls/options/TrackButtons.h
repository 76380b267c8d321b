#pragma once

#include "controls/bases/BaseOffsetButton.h"

namespace RidizuZO {

/// Delays the sound. Another audio track starts without a delay.
class AudioTrackOffsetButton final : public BaseOffsetButton {
public:
    using BaseOffsetButton::BaseOffsetButton;

private:
    void Awake() override;
    void SetCurVideoOffset(float value) override;
    float GetCurVideoOffset() override;
};

/// Closes a page of track settings, and brings the play panel back.
class CloseTrackButton final : public SpriteButtonBehaviour {
public:
    explicit CloseTrackButton(SceneObject& page) : _page(page) {}

private:
    void OnButtonClicked() override;

    Ref<SceneObject> _page;
};

}  // namespace RidizuZO
