#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "browser/lists/FileList.h"
#include "browser/lists/TileLayout.h"
#include "media/thumbnails/SpriteInfo.h"
#include "platform/scene/Component.h"

namespace platform {
class ScrollRect;
}

namespace RidizuZO {

class FileItemEvent;
struct UpdateInfo;

/// Shows a list of any length through one page of pooled tiles. Each frame it hands the tiles of records that left the
/// view to those that came in, and fills the tiles that are marked dirty, which also fetches their thumbnails.
///
/// Its object also has a `ScrollRect` and a `CanvasGroup`. Main thread only, as are the records that it holds: jobs
/// get copies, and their results come back through `UIThread`.
class TileScrollView : public Component {
public:
    ScrollViewType getScrollViewType() const { return _scrollViewType; }

    /// What is shown, in its order.
    RecordList GetNeedShowList() const { return _list.Shown(); }
    int GetNeedShowListCount() const { return _list.ShownCount(); }
    /// Also finds a record that the filter leaves out.
    RecordPtr GetFileInfoFromCurrentFileList(const std::string& key) const { return _list.Find(key); }
    void DeleteFromCurrentList(const std::string& key);

    /// Have tiles filled again in the next frame.
    void SetAllViewDataDirty();
    void SetOneViewDataDirty(const std::string& key);
    /// Returns every tile to the pool.
    void AllItemNotShow();

    virtual const TileLayout& Layout() const = 0;
    int GetItemRowNum() const { return Layout().RowCount(_list.ShownCount()); }
    /// The row at the top of the view.
    int GetCurrentUIPos() const;
    /// Goes to a row as soon as the list is long enough, which is usually when it has been read.
    void MoveToPos(int row) { _wantedRow = row; }
    void MoveToTopAnimation();
    /// Whether the last record of a list of at least half a page is in view: the time to fetch another page.
    bool IsScrollOnBottom() const;

    void DisableContentInteractable() { SetInteractable(false); }
    void EnableContentInteractable() { SetInteractable(true); }

protected:
    /// A tile that is in use.
    struct ViewData {
        Ref<FileItemEvent> tile;
        RecordPtr info;
        SpriteInfoPtr spriteinfo;   ///< Null until a thumbnail is known.
        bool isDirty = true;        ///< It is filled again, and its thumbnail asked for.
        bool hasNewSprite = false;  ///< It is only filled again, or one that cannot be decoded would be asked for ever.
        bool isInView = true;
    };

    explicit TileScrollView(ScrollViewType type) : _scrollViewType(type) {}

    void Awake() override;
    void Update() override;

    virtual void FillInfoToItem(const ViewData& data) = 0;
    /// Shows or hides the notice of an empty list.
    virtual void ShowImageBackGround(bool isShow) = 0;
    /// Room to keep below the last row.
    virtual float FooterHeight() const { return 0; }

    void ShowImageBackGroundIfEmpty() { ShowImageBackGround(_list.ShownCount() == 0); }
    /// For a change of layout: the tiles are made anew as they are needed.
    void DestroyTiles();
    /// Whether a record lies in a hidden folder while those are not shown.
    static bool IsWithheld(const BaseFileInfo& record);
    void DropWithheld();

    FileList _list;

private:
    void OnOneDataBaseUpdate(const UpdateInfo& change);
    void SetInteractable(bool isInteractable);

    void UpdateContentRectSize();
    void GoToWantedRow();
    void PlaceTiles(int start, int end);
    FileItemEvent& TakeTile();
    void ReleaseTilesOutOfView();
    /// Tells the probes when the content has moved since the last frame.
    void NoteMoves(float contentY);
    void RequestSprite(const ViewData& data);

    ScrollViewType _scrollViewType;
    Ref<ScrollRect> _scrollRect;
    std::unordered_map<std::string, ViewData> _currentViewDataDic;  // By address.
    std::vector<Ref<FileItemEvent>> _tileObjectPool;
    int _endOfView = 0;              // One past the last index that has a tile.
    std::optional<float> _contentY;  // Where the content was at the last frame.
    /// What the tiles were last placed for; while it holds, a frame has nothing to place.
    struct Placed {
        int start, end;
        std::uint64_t revision;
        const TileLayout* layout;
        bool operator==(const Placed&) const = default;
    };
    std::optional<Placed> _placed;
    std::optional<int> _wantedRow;
};

}  // namespace RidizuZO
