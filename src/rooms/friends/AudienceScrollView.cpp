/*
 * Rebuilds the audience list from the room's player objects whenever the set of players changes
 * and each time the view is enabled. Each pass makes new PlayerInfo entries and hands the whole
 * list to SetList, so no earlier entry is updated in place.
 */
#include "rooms/friends/AudienceScrollView.h"

#include "rooms/player/PlayerScript.h"

namespace RidizuZO {

void AudienceScrollView::Awake() {
    PlayerScript::OnAllPlayerChanged.Subscribe(this, &AudienceScrollView::UpdateAudienceListUI);
}

void AudienceScrollView::OnEnable() {
    UpdateAudienceListUI();
}

void AudienceScrollView::UpdateAudienceListUI() {
    const MultiPlayerManager* rooms = MultiPlayerManager::Singleton();
    std::vector<std::shared_ptr<PlayerInfo>> players;
    for (const auto& [uid, player] : PlayerScript::AllPlayers) {
        auto info = std::make_shared<PlayerInfo>();
        info->uid = uid;
        info->name = player->oculusDisplayName.Value();
        info->platform = "oculus";
        info->platform_id = std::to_string(player->oculusUserID.Value());
        info->online = true;
        info->visible = true;
        // Without a room manager the entries are still made, with an empty room id.
        info->room_id = rooms ? rooms->RoomID : "";
        info->remark = "";
        info->display_id = player->zorvixDisplayID.Value();
        players.push_back(std::move(info));
    }
    SetList(std::move(players));
}

}  // namespace RidizuZO
