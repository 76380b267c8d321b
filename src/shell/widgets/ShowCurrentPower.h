#pragma once

#include "shell/theme/Place.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

/// The battery indicator. Its tip gives the level as a number. It stays hidden until a level is reported, so a computer
/// without a battery shows none.
class ShowCurrentPower final : public SpriteButtonWithTipBehaviour {
public:
    struct Slots {
        Ref<Image> outline;
        Ref<Image> fill;
        Ref<Image> bolt;  ///< Takes the place of the fill while charging.
        Ref<Text> number;
    };

    explicit ShowCurrentPower(Slots slots) : _slots(std::move(slots)) {}

private:
    void Awake() override;

    /// In per cent; negative while charging.
    void ShowBatteryValue(int value);

    Slots _slots;
    int _lastBatteryValue = 0;
};

/// Natural size: `theme::Target`.
ShowCurrentPower& BatteryIndicator(Node parent, std::string name, const Place& place = {});

}  // namespace RidizuZO
