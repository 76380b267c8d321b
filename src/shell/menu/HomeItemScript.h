#pragma once

#include "shell/menu/MainButtonBehaviour.h"

namespace RidizuZO {

enum class PlayerEnterRoomStatus;

/// The play panel's button that closes the video, or leaves the room. For an `IconButton` with a tip.
class HomeItemScript final : public MainButtonBehaviour {
public:
    HomeItemScript() : MainButtonBehaviour(MainButtonClickType::Home) {}

    void ChangeIconAndTips(PlayerEnterRoomStatus status);

private:
    void Awake() override;
    void OnButtonClicked() override;

    Sprite _closeSprite;
};

}  // namespace RidizuZO
