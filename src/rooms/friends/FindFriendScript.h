#pragma once

#include "rooms/MultiPlayerManager.h"

namespace RidizuZO {

class SpriteButton;
class ZorVixInputField;
class PlayerItemEvent;

/// The find bar of the Add Friends tab, and of the Friends tab in a room: a display id typed, and the player found
/// shown as one tile with an add or an invite button. While a result or a search shows, the requests under the bar are
/// hidden. Main thread.
class FindFriendScript final : public Component {
public:
    struct Slots {
        Ref<ZorVixInputField> field;
        Ref<SpriteButton> findButton;
        Ref<SpriteButton> clearButton;
        Ref<SceneObject> addFriendScrollView;
        Ref<SceneObject> searchingPlaceholder;
        Ref<SceneObject> noResultBackGround;
        Ref<SceneObject> content;  ///< The parent of the result tile.
    };
    explicit FindFriendScript(Slots slots) : _slots(std::move(slots)) {}

    /// The shortest id that is looked up.
    static constexpr std::size_t MinIdLength = 6;

    void OnSubmit(const std::string& displayId);
    void OnCancel();
    PlayerItemEvent* Result() const { return _player ? &*_player : nullptr; }

private:
    void Awake() override;
    /// A bar put away forgets its search, and the list under it shows again.
    void OnDisable() override;
    void DealSearchResult(const std::string& reply);
    void DealSearchFailure(int status);

    Slots _slots;
    Ref<PlayerItemEvent> _player;
    int _search = 0;  // Tells the answer of the latest search from older ones.
};

}  // namespace RidizuZO
