#pragma once

#include "controls/bases/AdvancedOffsetButton.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "shell/settings/GlobalSliderSwitcher.h"
#include "shell/widgets/BasePopdownMenuManager.h"

// Options of playback that are kept in the settings. The last two belong on the pages of the global settings.

namespace RidizuZO {

/// How far one step of the stick seeks, in seconds.
class FastFowardOffsetButton final : public AdvancedOffsetButton {
public:
    using AdvancedOffsetButton::AdvancedOffsetButton;

private:
    int GetCurrentValue() override;
    int GetMaxValue() override;
    int GetMinValue() override;
    int GetDefaultValue() override;
    int GetIntervalValue() override { return 1; }
    void SetText() override;
    void SetCurrentValue(int value) override;
};

/// How much later the sound comes while a Bluetooth headset is on, in milliseconds.
class BlueToothAudioDelayButton final : public AdvancedOffsetButton {
public:
    using AdvancedOffsetButton::AdvancedOffsetButton;

private:
    int GetCurrentValue() override;
    int GetMaxValue() override { return 2000; }
    int GetMinValue() override { return -2000; }
    int GetDefaultValue() override { return 0; }
    int GetIntervalValue() override { return 100; }
    void SetText() override;
    void SetCurrentValue(int value) override;
};

/// Whether a video opens where it was left. For a `Switch`.
class ContinueWatchSwitcher final
    : public StoredSwitcher<PlayerPrefsSetting::GetContinueWatch, PlayerPrefsSetting::SetContinueWatch> {
    void Apply(bool isOn) override;
};

/// Whether pushing the stick up and down zooms or changes the volume; with the grip it does the other. For a `Popdown`.
class ThumbStickMenuManager final : public BasePopdownMenuManager<ThumbStickOperate> {
    void ChangeType(ThumbStickOperate changedType) override;
    ThumbStickOperate GetCurrentType() override;
    Caption ConvertEnumToString(ThumbStickOperate value) override;
};

}  // namespace RidizuZO
