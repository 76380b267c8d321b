#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace RidizuZO {

/// Moves the user to one row of the hall.
class SeatTypeItem final : public GroupSpriteButtonBehaviour<SeatType> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    SeatType GetCurrentType() override;
    void SetCurrentType() override;
};

/// Greys the choice of seat wherever there are no seats.
class ChangeCinemaSeatUIScript final : public Component {
public:
    ChangeCinemaSeatUIScript(Graphic& icon, Graphic& text, std::vector<Ref<SpriteButton>> buttons);

private:
    void Start() override;
    void OnCurrentSceneChanged();

    Ref<Graphic> _icon;
    Ref<Graphic> _text;
    std::vector<Ref<SpriteButton>> _buttons;
};

}  // namespace RidizuZO
