#pragma once

#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "browser/lists/TileLayout.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/theme/Theme.h"

namespace platform {
class ScrollRect;
}

namespace RidizuZO {

class PlayerItemEvent;

/// The Add Friends tab: the friend requests that others sent, with accept and deny, and the platform friends who use
/// rooms too, with add. The requests may be many thousands: as in the browser's lists, only those in view have tiles,
/// which are pooled and placed by arithmetic in a section that keeps the height of the whole list, so that the scroll
/// bar tells its length. A platform friend has a tile each. Main thread.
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

    static constexpr float ItemSpacing = 4;
    /// What one frame may spend on making new request tiles; a tile from the pool costs only its filling.
    static constexpr std::chrono::microseconds StepBudget{4000};

    void UpdateRequestListUI(const std::vector<std::shared_ptr<PlayerInfo>>& requests);
    void UpdatePlatformFriendsListUI(const std::vector<std::int64_t>& uids);
    int RequestCount() const { return static_cast<int>(_needShowList.size()); }
    /// The request tiles in use.
    int RequestTileCount() const { return static_cast<int>(_currentViewDataDic.size()); }
    /// The request tiles made so far, in use or in the pool.
    int RequestTilesMade() const { return RequestTileCount() + static_cast<int>(_tileObjectPool.size()); }
    /// Whether every request in view has its tile.
    bool IsFilled() const { return _isFilled; }

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void SetImageBackgroundStatus();
    /// Gives each unfolded section the height of its tiles, as they came or went.
    void RefreshUILayout();
    /// The rows, first and past the last, that show through the viewport and the section, which is shorter while it
    /// folds.
    std::pair<int, int> RowsInView() const;
    void PlaceRequestTiles();
    PlayerItemEvent* TakeTile(std::chrono::steady_clock::time_point deadline);
    void OnRequestAnswered(const std::string& uid);

    Slots _slots;
    Ref<ScrollRect> _scrollRect;
    TileLayout _layout{.itemSize = {0, theme::RowHeight}, .spacing = {0, ItemSpacing}};
    std::vector<std::shared_ptr<PlayerInfo>> _needShowList;
    std::unordered_map<std::string, Ref<PlayerItemEvent>> _currentViewDataDic;  // Request tiles in use, by uid.
    std::vector<Ref<PlayerItemEvent>> _tileObjectPool;
    // The requests answered, whose tiles say so until the list no longer holds them.
    std::unordered_set<std::string> _answered;
    bool _isFilled = true;
    std::vector<std::int64_t> _platFormFriendIDs;
    int _friendRequestCount = 0;
    int _platformFriendsCount = 0;
};

}  // namespace RidizuZO
