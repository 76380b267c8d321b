#pragma once

#include "controls/bases/AdvancedSettingSliderControlScript.h"

// The two sliders that depend on the environment: in a hall the screen is built in, and cannot be scaled or tilted.
// They also hold the screen to that when the environment, the projection or the frame lock changes.

namespace RidizuZO {

/// The size of the flat screen, which is kept in the settings. A screen that follows the head can always be scaled.
class ScaleSliderScript final : public AdvancedSettingSliderControlScript {
public:
    ScaleSliderScript();

    void Reset() override;

private:
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;

    void ApplyRules();
    void OnLockFrameChanged(bool isLocked);
    void OnScrollScaleScreen(float scale);
    void SetScaleByScrollValue();
};

/// The pitch of the picture, which lasts until the user goes home. Where the scenery has a floor to hit, a flat
/// screen has a smaller range, which two marks on the track show.
class TiltSliderScript final : public AdvancedSettingSliderControlScript {
public:
    TiltSliderScript();

    void Reset() override;

private:
    void OnAdded() override;
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;

    void ApplyRules();
    void LimitTiltValue(bool needLimit);
    /// Of the nearest multiple of 5 degrees, halves going to the even one.
    int GetIndexInValueList(float degrees) const;

    Ref<SceneObject> _limitMarks;
};

}  // namespace RidizuZO
