#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/Component.h"

namespace RidizuZO {

class PlayerItemEvent;

/// Shows a player's whole name above the pointer while it rests on a tile whose name had to be shortened. Main
/// thread.
class ShowPlayerName final : public Component {
public:
    explicit ShowPlayerName(PlayerItemEvent& tile) : _playerItemEvent(tile) {}

private:
    void Awake() override;
    void OnDisable() override;
    void OnEnter();
    void OnExit();

    Ref<PlayerItemEvent> _playerItemEvent;
};

}  // namespace RidizuZO
