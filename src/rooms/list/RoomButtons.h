#pragma once

#include "rooms/MultiPlayerManager.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Text;
}

namespace RidizuZO {

class PopupAnimation;
class CreateRoomScript;

/// One order of the public rooms.
class PubRoomSortTypeButton final : public GroupSpriteButtonBehaviour<PubRoomSortType> {
public:
    using GroupSpriteButtonBehaviour::GroupSpriteButtonBehaviour;

private:
    PubRoomSortType GetCurrentType() override;
    void SetCurrentType() override;
};

/// Opens the creation panel, made on first use. It is disabled while the user is in a room.
class CreateRoomButton final : public SpriteButtonBehaviour {
private:
    void Awake() override;
    void OnButtonClicked() override;
    void SetButtonStatus(PlayerEnterRoomStatus status);

    Ref<PopupAnimation> _popupAnimation;
};

/// Says whether rooms can be used here, and why not.
class RoomsStatusLine final : public Component {
public:
    explicit RoomsStatusLine(Text& text) : _text(text) {}

private:
    void Update() override;

    Ref<Text> _text;
    int _shown = -1;
};

}  // namespace RidizuZO
