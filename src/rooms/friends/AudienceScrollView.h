#pragma once

#include "rooms/friends/FriendsScrollView.h"

namespace RidizuZO {

/// The members of the room the user is in, from the room's player objects, in the order of their user ids.
class AudienceScrollView final : public FriendsOrAddFriendScrollView {
public:
    explicit AudienceScrollView(Slots slots)
        : FriendsOrAddFriendScrollView(ScrollViewType::Audiences, std::move(slots)) {}

    void UpdateAudienceListUI();

private:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace RidizuZO
