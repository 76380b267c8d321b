/*
 * Keeps the public room list on screen current. MultiPlayerManager raises two events: a new room
 * list passes through UpdateRoomListUI to the base list, and a downloaded picture goes to the
 * tiles that still show its room. SetNeedShowList turns the stored records into the visible order,
 * and FillInfoToItem writes one record into one pooled tile. `_getListResult` ends the loading
 * state; `_tileRooms` spares a second thumbnail request when a tile is filled with the same room
 * again.
 */
#include "rooms/list/PubRoomScrollView.h"

#include "browser/ScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/helpers/RecordLists.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/MultiPlayerManager.h"

namespace RidizuZO {

// Names must match exactly; an unknown or empty scene gets 5.
int PubRoomScrollView::GetMaxNumByScene(std::string_view scene) {
    for (const std::string_view small : {"VoidBackground", "SpaceScene", "LunarCinemaMesh"}) {
        if (scene == small) return 3;
    }
    return 5;
}

void PubRoomScrollView::Sort(RecordList& rooms, PubRoomSortType order) {
    switch (order) {
        case PubRoomSortType::Data: HelperScript::QuickSortByFileTime(rooms); break;
        case PubRoomSortType::Name: HelperScript::QuickSortByFileName(rooms); break;
        case PubRoomSortType::AudienceNum:
            // Ascending by member count; rooms with equal counts may land in either order. The
            // cast is not checked here, so the list must hold nothing but RoomInfo records, which
            // SetNeedShowList sees to before it sorts.
            std::ranges::sort(rooms, {}, [](const RecordPtr& room) { return room->As<RoomInfo>()->uids.size(); });
            break;
    }
}

void PubRoomScrollView::Awake() {
    FileScrollView::Awake();
    auto& rooms = *MultiPlayerManager::Singleton();
    rooms.OnGetRoomList.Subscribe(this, &PubRoomScrollView::UpdateRoomListUI);
    rooms.OnPictureDownloaded.Subscribe(this, &PubRoomScrollView::OnThumbnailDownloaded);
    // The sign-in may have been quicker than the interface.
    if (rooms.HasRoomList()) UpdateRoomListUI(rooms.RoomList());
}

void PubRoomScrollView::HandleScrollViewDisplay() {
    FileScrollView::HandleScrollViewDisplay();
    auto& rooms = *MultiPlayerManager::Singleton();
    rooms.StartRoutine(rooms.InitUserInfo());
    ShowImageBackGroundIfEmpty();
}

bool PubRoomScrollView::IsLoading() const {
    // Without configuration this is false at once, whatever the sign-in state, so the list does
    // not wait for an answer.
    return MultiPlayerManager::IsConfigured() && (!MultiPlayerManager::Singleton()->IsLogin || !_getListResult);
}

void PubRoomScrollView::OnThumbnailDownloaded(const std::string& roomId, const std::shared_ptr<Texture>& texture) {
    for (const auto& [tile, shown] : _tileRooms) {
        if (shown != roomId) continue;
        // A tile of the pool that moved on to another record keeps that record's picture.
        const auto* room = tile->FileInfo() ? tile->FileInfo()->As<RoomInfo>() : nullptr;
        if (room && room->room_id == roomId) tile->SetThumbnailTexture(texture);
    }
}

void PubRoomScrollView::UpdateRoomListUI(const RecordList& rooms) {
    // An empty list is an answer too. The flag is set first, so that IsLoading no longer waits for
    // a list in whatever SetCurrentFileList sets off.
    _getListResult = true;

    SetCurrentFileList(rooms, true, true);
}

void PubRoomScrollView::SetNeedShowList(bool isNeedShowImageBackGround) {
    RecordList rooms = _list.All();
    std::erase_if(rooms, [](const RecordPtr& record) { return !record->Is<RoomInfo>(); });
    Sort(rooms, ScrollViewManager::Singleton()->CurrentPubRoomSortType());
    // Sort gives ascending order, so descending is a reversal: audiences 4, 1, 2 become 1, 2, 4
    // and then 4, 2, 1.
    if (CurrentFileSortDirection() == FileSortDirection::Descending) std::ranges::reverse(rooms);
    _list.Show(rooms);
    SetAllViewDataDirty();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

void PubRoomScrollView::ShowImageBackGround(bool isShow) {
    // Until the first list the spinner speaks for the list, and without an address the notice says why.
    FileScrollView::ShowImageBackGround(isShow && (!IsLoading() || !MultiPlayerManager::IsConfigured()));
}

void PubRoomScrollView::FillInfoToItem(const ViewData& data) {
    FileScrollView::FillInfoToItem(data);
    const auto* room = data.info->As<RoomInfo>();
    if (!room) return;
    const TileSlots& tile = data.tile->Slots();
    if (tile.NameText) tile.NameText->SetText(room->title.empty() ? room->name : room->title);
    if (tile.TimeText) tile.TimeText->SetText(room->name);
    if (tile.DurationText) {
        // A room in SpaceScene with two uids reads "2 / 3". Without `hasUids` it reads "- / 3", to
        // tell an unknown count from an empty room's "0 / 3".
        const std::string fill = room->hasUids ? std::to_string(room->uids.size()) : std::string("-");
        tile.DurationText->SetText(fmt::format("{} / {}", fill, GetMaxNumByScene(room->scence)));
        if (tile.DurationImage) tile.DurationImage->SetActive(true);
    }
    if (!tile.ThumbnailImage) return;
    // A tile that the pool hid has forgotten its picture, so it is given one at every fill; it asks for the
    // thumbnail only when it shows another room than before.
    auto& rooms = *MultiPlayerManager::Singleton();
    const auto scene = ParseEnum<SceneModelNames>(room->scence);
    // A picture already downloaded wins over the one for the scene. With neither, as for an
    // unknown scene name, the tile keeps what the base fill left.
    if (auto thumbnail = rooms.FriendsAvatarImageDic.find(room->room_id);
        thumbnail != rooms.FriendsAvatarImageDic.end()) {
        data.tile->SetThumbnailTexture(thumbnail->second);
    } else if (scene) {
        data.tile->SetThumbnailTexture(MultiPlayerManager::GetSpriteByScene(*scene));
    }
    std::string& shown = _tileRooms[data.tile.Get()];
    // The exchange stores the new id and compares the old one: fills with rooms A, A, B ask for a
    // thumbnail at the first A and at B.
    if (std::exchange(shown, room->room_id) != room->room_id) {
        rooms.GetRoomThumbnailAndSet(room->room_id, *tile.ThumbnailImage);
    }
}

}  // namespace RidizuZO
