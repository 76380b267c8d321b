#pragma once

#include "controls/bases/AdvancedSettingSliderControlScript.h"

namespace RidizuZO {

class VideoTextureManager;

/// One aspect of the tone of every picture, from 0 to 20 with 10 neutral. It is kept in the settings.
class ToneSliderScript : public AdvancedSettingSliderControlScript {
protected:
    struct Tone {
        std::function<float()> read;
        std::function<void(float)> store;
        void (VideoTextureManager::*apply)(float);
        /// How a device that casts to us sets it, if it can. That is applied, but not stored.
        Event<float>* onListenerValueChanged = nullptr;
    };

    explicit ToneSliderScript(Tone tone) : AdvancedSettingSliderControlScript(Steps(0, 20)), _tone(std::move(tone)) {}

private:
    void Awake() override;
    void InitSliderValue() override { SetUIValue(GetIndexByValue(_tone.read())); }
    void OnValueChanged(float value) override;
    void OnListenerValueChanged(float value);

    Tone _tone;
};

class SaturationSliderScript final : public ToneSliderScript {
public:
    SaturationSliderScript();
};

class LuminanceSliderScript final : public ToneSliderScript {
public:
    LuminanceSliderScript();
};

class ContrastSliderScript final : public ToneSliderScript {
public:
    ContrastSliderScript();
};

}  // namespace RidizuZO
