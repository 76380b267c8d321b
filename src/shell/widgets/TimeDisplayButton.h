#pragma once

#include <ctime>

#include "shell/theme/Place.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Text;
}

namespace RidizuZO {

/// The clock. A click switches between 12 and 24 hours, and the choice is kept.
class TimeDisplayButton final : public SpriteButtonBehaviour {
public:
    TimeDisplayButton(Text& text, bool isEnforce24Hour);

    /// "13:05", or "1:05" and a smaller "PM" in markup.
    static std::string Format(const std::tm& time, bool is24Hour);

private:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnButtonClicked() override;

    void Refresh();

    Ref<Text> _text;
    bool _isEnforce24Hour;
    float _refreshTimer = 0;
};

/// Natural size: as wide as the time, `theme::Target` tall.
TimeDisplayButton& ClockButton(Node parent, std::string name, const Place& place = {}, bool isEnforce24Hour = false);

}  // namespace RidizuZO
