/*
 * Maps the records in view onto a fixed ring of tiles. `Refill` fits the content to the list and
 * makes every tile forget its record; `Update` then fills just those tiles whose place in the ring
 * has come to stand for another record. To have a tile filled again, it is enough to set its index
 * to -1.
 */
#include "browser/lists/ScrollViewTemplate.h"

#include "browser/lists/ScrollAcceleration.h"
#include "foundation/ActionManager.h"
#include "media/VideoFileManager.h"
#include "media/records/MediaFileInfo.h"
#include "platform/ui/controls/ScrollRect.h"

namespace RidizuZO {

void ScrollViewTemplate::Awake() {
    _contentRect = Object().Require<ScrollRect>().Content();
    // Only the slots are made here; each object is created when its slot is first needed.
    _tiles.resize(_layout.InfoLimit());
    Object().Add<ScrollAcceleration>(ScrollAcceleration::Options{.brakesAtEnds = true});
    ActionManager::OnVideoInfoUpdated.Subscribe(this, &ScrollViewTemplate::OnVideoInfoUpdated);
}

int ScrollViewTemplate::GetItemInfoNum() const {
    const RecordList* list = VideoFileManager::Singleton()->GetCorrespondList(_scrollViewType);
    return list ? static_cast<int>(list->size()) : 0;
}

int ScrollViewTemplate::GetCurrentIndex() const {
    return _layout.NearestRow(_contentRect->AnchoredPosition().y);
}

void ScrollViewTemplate::MoveToIndex(int row) {
    _contentRect->SetAnchoredY(static_cast<float>(row) * _layout.RowPitch());
    Refill();
}

void ScrollViewTemplate::Refill() {
    const int count = GetItemInfoNum();
    if (SceneObject* background = Object().Find("ImageBackGround")) background->SetActive(count == 0);

    const float viewHeight = RectOf(*_contentRect->Object().Parent()).Height();
    const float height = std::max(_layout.ContentHeight(count), viewHeight);
    _contentRect->SetHeight(height);
    // The list may have become shorter than the place scrolled to. The upper bound cannot be
    // negative, because `height` is at least `viewHeight`.
    _contentRect->SetAnchoredY(std::clamp(_contentRect->AnchoredPosition().y, 0.0f, height - viewHeight));

    for (Tile& tile : _tiles) {
        tile.index = -1;
        if (tile.object) tile.object->SetActive(false);
    }
    // Names the class so that an override of `Update` in a subclass is not run from here.
    ScrollViewTemplate::Update();
}

void ScrollViewTemplate::Update() {
    const int count = GetItemInfoNum();
    const int page = _layout.InfoLimit();
    const int firstInView = _layout.TopRow(_contentRect->AnchoredPosition().y) * _layout.itemPerRow;
    const int end = std::min(count, firstInView + page);

    // Near the end the start is pulled back to keep a full page: with 30 records, a page of 12 and
    // 24 first in view, it fills 18 to 29. Twelve records in a row have twelve different
    // remainders, so no tile is claimed twice.
    for (int index = std::max(0, end - page); index < end; ++index) {
        Tile& tile = _tiles[index % page];
        if (std::exchange(tile.index, index) == index) continue;
        if (!tile.object) tile.object = Instantiate(_layout.tile, &_contentRect->Object());
        _layout.Place(*tile.object, index);
        tile.object->SetActive(true);
        FillInfoToItem(*tile.object, index);
    }
}

void ScrollViewTemplate::OnVideoInfoUpdated(const VideoPtr& video) {
    for (Tile& tile : _tiles) {
        const RecordPtr record = VideoFileManager::Singleton()->GetVideoFileInfoByIndex(_scrollViewType, tile.index);
        // The tile stays visible with its old contents until the next `Update` fills it again.
        if (record && video && record->IsSameAs(*video)) tile.index = -1;
    }
}

}  // namespace RidizuZO
