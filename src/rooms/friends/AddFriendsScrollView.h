#pragma once

#include <unordered_map>

#include "rooms/MultiPlayerManager.h"

namespace RidizuZO {

class PlayerItemEvent;

/// The Add Friends tab: the friend requests that others sent, with accept and deny, and the platform friends who use
/// rooms too, with add. Both lists are short, so every entry has a tile. Main thread.
class AddFriendsScrollView final : public Component {
public:
    struct Slots {
        Ref<SceneObject> friendsRequestBOX;  ///< The request section, shown while there is a request.
        Ref<SceneObject> friendsRequestItemPar;
        Ref<SceneObject> mayKnowBOX;  ///< Shown once a platform friend's profile has arrived.
        Ref<SceneObject> mayKnowsItemPar;
        Ref<SceneObject> imageBackGround;
        Ref<SceneObject> dotImage;  ///< The pending-requests marker.
    };
    explicit AddFriendsScrollView(Slots slots) : _slots(std::move(slots)) {}

    void UpdateRequestListUI(const std::vector<std::shared_ptr<PlayerInfo>>& requests);
    void UpdatePlatformFriendsListUI(const std::vector<std::int64_t>& uids);
    int RequestTileCount() const { return static_cast<int>(_currentViewDataDic.size()); }

private:
    void Awake() override;
    void OnEnable() override;
    void SetImageBackgroundStatus();
    /// Gives each unfolded section the height of its tiles, as they came or went.
    void RefreshUILayout();

    Slots _slots;
    std::unordered_map<std::string, Ref<PlayerItemEvent>> _currentViewDataDic;  // Request tiles by uid.
    std::vector<std::int64_t> _platFormFriendIDs;
    int _friendRequestCount = 0;
    int _platformFriendsCount = 0;
};

}  // namespace RidizuZO
