#pragma once

#include "rooms/MultiPlayerManager.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Image;
class Text;
class Texture;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;

/// The behaviour of every player tile: a friend, a request, a search result or a player the user may know. It shows
/// the buttons that suit its list and the user's room state, sends what they ask for, and opens the friend menu when
/// a friend's tile is clicked. Main thread.
class PlayerItemEvent final : public SpriteButtonBehaviour {
public:
    struct Slots {
        Ref<Text> name;
        Ref<Text> status;
        Ref<Image> avatar;
        Ref<SpriteButton> accept;
        Ref<SpriteButton> deny;
        Ref<SpriteButton> add;
        Ref<SpriteButton> invite;
        Ref<SceneObject> inRoomIcon;
        Ref<SceneObject> messageSendIcon;
        Ref<SceneObject> hostIcon;
        Ref<SpriteButton> speakingIcon;
        Ref<Image> picture;  ///< The player's platform picture, over the avatar's icon once there is one.
    };
    explicit PlayerItemEvent(Slots slots) : _slots(std::move(slots)) {}

    /// Fills the tile for a list.
    void Fill(std::shared_ptr<PlayerInfo> player, ScrollViewType list);
    void SetPlayerItemButton(PlayerEnterRoomStatus status);
    /// A request tile whose request was answered: the mark of a sent answer in the place of accept and deny.
    void ShowAnswered() { Sent({_slots.accept, _slots.deny}); }

    /// A request that this tile answered, by uid, once the answer was taken; by then the tile may show another player.
    Event<const std::string&> OnRequestAnswered;

    const std::shared_ptr<PlayerInfo>& Player() const { return _player; }
    ScrollViewType CurScrollViewType() const { return _list; }
    const Slots& Parts() const { return _slots; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;

    void AcceptFriendRequest();
    void DenyFriendRequest();
    void RequestAddFriend();
    void InviteFriendEnterRoom();
    void Sent(std::initializer_list<Ref<SpriteButton>> hidden);
    void Answered(const std::shared_ptr<PlayerInfo>& player);
    void FillAudience();
    void ShowPicture(const std::shared_ptr<Texture>& texture);
    /// A player's picture has come: this tile shows it when it is its player's.
    void OnPictureDownloaded(const std::string& key, const std::shared_ptr<Texture>& texture);
    bool IsOnline() const { return _player && _player->online && _player->visible; }
    bool IsUser() const;

    Slots _slots;
    std::shared_ptr<PlayerInfo> _player;
    ScrollViewType _list = ScrollViewType::Friends;
};

/// A player tile: the avatar, the name, a line of state and the buttons.
void BuildPlayerItem(SceneObject& tile);

}  // namespace RidizuZO
