/*
 * Gives the offset button its numbers: whole seconds from 1 to 60 in steps of 1, with 10 as the
 * default.
 */
#pragma once

#include "controls/bases/AdvancedOffsetButton.h"

namespace RidizuZO {

/// The seconds for which a slideshow shows each picture.
class PictureDurationButton final : public AdvancedOffsetButton {
public:
    using AdvancedOffsetButton::AdvancedOffsetButton;

private:
    int GetCurrentValue() override;
    int GetMinValue() override { return 1; }
    int GetMaxValue() override { return 60; }
    int GetDefaultValue() override { return 10; }
    int GetIntervalValue() override { return 1; }
    // Reads the value afresh, so 10 shows as "10s".
    void SetText() override { _text->SetText(fmt::format("{}s", GetCurrentValue())); }
    void SetCurrentValue(int seconds) override;
};

}  // namespace RidizuZO
