#pragma once

#include "browser/lists/FileScrollView.h"
#include "platform/render/Texture.h"

namespace RidizuZO {

/// The public rooms, as the device API's room poll delivers them, in the room order that the list's settings
/// choose. Each tile shows what the room plays, its name, its scene or thumbnail, and how full it is.
///
/// Main thread. The library's changes are no concern of this list.
class PubRoomScrollView final : public FileScrollView {
public:
    explicit PubRoomScrollView(Slots slots) : FileScrollView(ScrollViewType::PubRooms, std::move(slots)) {}

    /// Signs in first where that has not happened.
    void HandleScrollViewDisplay() override;
    void SetFileListFromDB() override {}
    /// Before sign-in and the first room list.
    bool IsLoading() const override;
    void SetNeedShowList(bool isNeedShowImageBackGround) override;

    /// The limit that a tile shows, by the room's scene name.
    static int GetMaxNumByScene(std::string_view scene);
    /// The rooms in an order, before the direction applies.
    static void Sort(RecordList& rooms, PubRoomSortType order);

private:
    void Awake() override;
    void FillInfoToItem(const ViewData& data) override;
    void ShowImageBackGround(bool isShow) override;
    bool AcceptsInsert(const UpdateInfo&) const override { return false; }
    void UpdateRoomListUI(const RecordList& rooms);
    void OnThumbnailDownloaded(const std::string& roomId, const std::shared_ptr<Texture>& texture);

    bool _getListResult = false;
    std::map<FileItemEvent*, std::string> _tileRooms;  // The room that each tile showed last.
};

}  // namespace RidizuZO
