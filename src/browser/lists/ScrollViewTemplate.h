#pragma once

#include <vector>

#include "browser/lists/TileLayout.h"
#include "media/records/RecordFwd.h"
#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
}

namespace RidizuZO {

/// Shows one of the track lists of `VideoFileManager` through at most a page of tiles: a tile that scrolls out at one
/// end is filled again and comes in at the other. It reads the list afresh each time it is shown. Main thread only.
///
/// Its object also has a `ScrollRect`, whose content hangs from the top of the view. A child "ImageBackGround", if
/// there is one, shows while the list is empty. It adds the scroll acceleration itself.
class ScrollViewTemplate : public Component {
public:
    /// `type` is Subtitles or AudioTracks.
    ScrollViewTemplate(ScrollViewType type, TileLayout layout) : _scrollViewType(type), _layout(std::move(layout)) {}

    ScrollViewType GetScrollViewType() const { return _scrollViewType; }
    int GetItemInfoNum() const;
    int GetItemRowNum() const { return _layout.RowCount(GetItemInfoNum()); }

    /// The row at the top of the view.
    int GetCurrentIndex() const;
    void MoveToIndex(int row);
    /// Follows a change of the list while it is shown.
    void Refill();

protected:
    void Awake() override;
    void OnEnable() override { Refill(); }
    void Update() override;

    /// Makes a tile show the record at this place of the list.
    virtual void FillInfoToItem(SceneObject& tile, int index) = 0;

private:
    struct Tile {
        Ref<SceneObject> object;
        int index = -1;
    };

    void OnVideoInfoUpdated(const VideoPtr& video);

    ScrollViewType _scrollViewType;
    TileLayout _layout;
    Ref<RectTransform> _contentRect;
    std::vector<Tile> _tiles;  // A ring: record i is shown by tile i modulo the page.
};

}  // namespace RidizuZO
