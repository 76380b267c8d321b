#pragma once

#include <map>
#include <unordered_map>

#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/text/Caption.h"
#include "rooms/MultiPlayerManager.h"

namespace platform {
class ScrollRect;
}

namespace RidizuZO {

class PlayerItemEvent;

/// A list of players of any length through at most `MaxRowNum` live tiles, placed by arithmetic: scrolling makes the
/// tiles that come into sight and destroys those that leave, and a tile is refilled only when its player changed.
/// Main thread.
class FriendsOrAddFriendScrollView : public Component {
public:
    struct Slots {
        Ref<ScrollRect> scrollRect;
        Ref<SceneObject> imageBackGround;
    };
    FriendsOrAddFriendScrollView(ScrollViewType type, Slots slots) : _scrollViewType(type), _slots(std::move(slots)) {}

    static constexpr int MaxRowNum = 12;
    static constexpr float ItemHeight = 72;
    static constexpr float ItemSpacing = 4;

    /// Takes the list, and shows what passes the name filter.
    void SetList(std::vector<std::shared_ptr<PlayerInfo>> players);
    const std::vector<std::shared_ptr<PlayerInfo>>& GetList() const { return _needShowList; }
    int ListCount() const { return static_cast<int>(_needShowList.size()); }
    /// The live tiles, for whoever looks.
    int LiveTileCount() const { return static_cast<int>(_currentViewDataDic.size()); }

    /// Keeps the players whose name or remark holds the text, whatever its letter case.
    void FliterFriendList(const std::string& text);
    void StopFliterFrienfList();

protected:
    void Update() override;

private:
    struct ViewData {
        Ref<PlayerItemEvent> tile;
        std::shared_ptr<PlayerInfo> info;
        bool isDirty = true;
    };

    void FilterList();
    /// The empty list's notice says that no one matches while a name filter is on, and that there are no friends
    /// otherwise.
    void SetEmptyNotice();
    void UpdateUIList();

    ScrollViewType _scrollViewType;
    Slots _slots;
    std::vector<std::shared_ptr<PlayerInfo>> _friendsOrAddFriendsList;
    std::vector<std::shared_ptr<PlayerInfo>> _needShowList;
    std::unordered_map<std::string, ViewData> _currentViewDataDic;  // By uid.
    std::string _fliterText;
    bool _needFliter = false;
    std::optional<std::pair<Sprite, Caption>> _emptyLook;  // The notice's own icon and title, once replaced.
};

/// The user's friends, online ones first, each profile refreshed in turn every 3 s.
class FriendsScrollView final : public FriendsOrAddFriendScrollView {
public:
    explicit FriendsScrollView(Slots slots) : FriendsOrAddFriendScrollView(ScrollViewType::Friends, std::move(slots)) {}

    /// Every known friend by uid.
    static bool CheckIsFriend(const std::string& uid) { return AllFriendsDic.contains(uid); }
    static inline std::map<std::string, std::shared_ptr<PlayerInfo>> AllFriendsDic;

    void SortAndSetFriendsList();

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void UpdateFriendListUI(const std::vector<std::string>& uids);
    void OnFriendInfoReceived(const std::shared_ptr<PlayerInfo>& player);
    Routine PollFriendsInfo();

    struct Known {
        double askedAt;
        std::shared_ptr<PlayerInfo> info;  ///< Null until the first profile arrives.
        std::size_t order;
    };
    std::map<std::string, Known> _allFriendsInfo;
    std::size_t _nextOrder = 0;
    bool _needsSort = false;
};

}  // namespace RidizuZO
