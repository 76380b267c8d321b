/*
 * Turns the scroll position into a range of records each frame and keeps a tile for each record in
 * that range, found by address in `_currentViewDataDic`. Tiles that fall out of the range go to a
 * pool and are taken from there again. Other methods mostly just mark entries dirty, and `Update`
 * then asks for a sprite and fills the tile. The sprite arrives later through the `UIThread` queue
 * and sets `hasNewSprite`, which leads to a second filling.
 */
#include "browser/lists/TileScrollView.h"

#include <cmath>

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/TableNames.h"
#include "library/UpdateInfo.h"
#include "media/records/YoutubeRecords.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO {
namespace {

constexpr float ScrollToTopSeconds = 0.5f;

bool NeedsProbe(const VideoFileInfo& video) {
    // One missing value is enough, such as a known size without a duration.
    return !video.IsYoutube() && (video.Width == 0 || video.Height == 0 || video.Duration == 0);
}

/// What the probes of videos go by: a tile that has come to show a record, or shows it no longer.
void NoteShown(const std::string& address, bool isShown) {
    if (VideoInfoToolManager* probes = VideoInfoToolManager::Singleton()) probes->SetShownOnATile(address, isShown);
}

}  // namespace

void TileScrollView::Awake() {
    _scrollRect = Object().Require<ScrollRect>();
    ActionManager::OnOneDataBaseUpdate.Subscribe(this, &TileScrollView::OnOneDataBaseUpdate);
    ActionManager::OnVideoThumbnailUpdated.Subscribe(this, &TileScrollView::SetOneViewDataDirty);
    ActionManager::OnShowHiddenFileChanged.Subscribe(this, &TileScrollView::DropWithheld);
}

void TileScrollView::DeleteFromCurrentList(const std::string& key) {
    // The empty notice is considered only if something was really removed; an address that is not
    // listed changes nothing.
    if (_list.Remove(key)) ShowImageBackGroundIfEmpty();
}

bool TileScrollView::IsWithheld(const BaseFileInfo& record) {
    return record.IsHidden() && !ChannelScrollViewManager::Singleton()->ShowHiddenFile();
}

// A list that is out of sight is only read again after it has been shown, and must give nothing away meanwhile.
void TileScrollView::DropWithheld() {
    if (ChannelScrollViewManager::Singleton()->ShowHiddenFile()) return;
    for (const RecordPtr& record : _list.All()) {
        if (IsWithheld(*record)) DeleteFromCurrentList(record->PathOrUrl);
    }
}

void TileScrollView::OnOneDataBaseUpdate(const UpdateInfo& change) {
    // An update counts from whatever table it comes, while inserts and deletes matter only in a
    // thumbnail table, where they change the picture of a record.
    if (change.Info && (change.Event == UpdateEventType::Update || IsThumbnailTable(change.Table))) {
        SetOneViewDataDirty(change.Info->PathOrUrl);
    }
}

void TileScrollView::SetAllViewDataDirty() {
    for (auto& [key, data] : _currentViewDataDic) data.isDirty = true;
}

void TileScrollView::SetOneViewDataDirty(const std::string& key) {
    const auto entry = _currentViewDataDic.find(key);
    // A record without a tile needs no mark: its entry is made dirty when it comes into view.
    if (entry != _currentViewDataDic.end()) entry->second.isDirty = true;
}

void TileScrollView::SetInteractable(bool isInteractable) {
    CanvasGroup& group = Object().Require<CanvasGroup>();
    group.SetBlocksRaycasts(isInteractable);
    group.SetInteractable(isInteractable);
}

int TileScrollView::GetCurrentUIPos() const {
    return Layout().NearestRow(_scrollRect->Content().AnchoredPosition().y);
}

void TileScrollView::MoveToTopAnimation() {
    // A glide still under way would pull against the animation.
    _scrollRect->velocity = {};
    TweenAnchoredY(_scrollRect->Content(), 0, ScrollToTopSeconds);
}

bool TileScrollView::IsScrollOnBottom() const {
    // With a page of 48, a list of 20 is not at its bottom even though its end is reached, while
    // one of 24 is. `_endOfView` dates from the last `Update`.
    return _list.ShownCount() >= Layout().InfoLimit() / 2 && _list.ShownCount() == _endOfView;
}

void TileScrollView::Update() {
    RectTransform& content = _scrollRect->Content();
    NoteMoves(content.AnchoredPosition().y);
    // The height must be right before `GoToWantedRow`, which works out from it how far the content
    // can go.
    UpdateContentRectSize();
    GoToWantedRow();

    int start = Layout().TopRow(content.AnchoredPosition().y) * Layout().itemPerRow;
    // The list has shrunk to less than what was scrolled past, so there would be nothing to see
    // here.
    if (start > 0 && start >= _list.ShownCount()) {
        content.SetAnchoredY(0);
        start = 0;
    }
    // With 4 tiles in a row, 12 rows and row 5 on top, this covers records 20 to 67, or fewer if
    // the list ends earlier.
    _endOfView = std::min(_list.ShownCount(), start + Layout().InfoLimit());
    PlaceTiles(start, _endOfView);

    for (auto& [key, data] : _currentViewDataDic) {
        // Only a dirty entry asks for a sprite. Asking on `hasNewSprite` as well would make each
        // delivered sprite request the next, without end.
        if (data.isDirty) RequestSprite(data);
        const bool needsFill = data.isDirty || data.hasNewSprite;
        // Cleared before the filling, so that a mark set while the tile is being filled lasts into
        // the next frame.
        data.isDirty = data.hasNewSprite = false;
        if (needsFill) FillInfoToItem(data);
    }
}

void TileScrollView::NoteMoves(float contentY) {
    // A glide that is all but over moves less than this in a frame.
    constexpr float StillDistance = 1;
    VideoInfoToolManager* probes = VideoInfoToolManager::Singleton();
    // On the first call `_contentY` is empty, and there is nothing to compare with.
    if (probes && _contentY && std::abs(contentY - *_contentY) > StillDistance) probes->SetListMoved();
    _contentY = contentY;
}

void TileScrollView::UpdateContentRectSize() {
    const float height = std::max(Layout().ContentHeight(_list.ShownCount()), _scrollRect->Viewport().Height());
    // The footer is added to the larger of the two heights: rows of 400 in a viewport of 600 with
    // a footer of 70 give 670, so the footer can be scrolled into view even under a short list.
    _scrollRect->Content().SetHeight(height + FooterHeight());
}

void TileScrollView::GoToWantedRow() {
    // The wish is kept from frame to frame while the list is still too short, and is used up by
    // the first jump.
    if (!_wantedRow || _list.ShownCount() <= *_wantedRow) return;
    const int row = *std::exchange(_wantedRow, std::nullopt);
    RectTransform& content = _scrollRect->Content();
    const float lowest = content.Height() - _scrollRect->Viewport().Height();
    // The last rows cannot reach the top of the view, so the jump ends at the lowest position
    // there is.
    content.SetAnchoredY(row < GetItemRowNum() ? std::min(static_cast<float>(row) * Layout().RowPitch(), lowest) : 0);
    _scrollRect->velocity = {};
}

void TileScrollView::PlaceTiles(int start, int end) {
    const Placed placed{start, end, _list.Revision(), &Layout()};
    // Same range, same list revision and same layout mean that every tile is already in place. The
    // notice is still hidden, as it may have been switched on since.
    if (_placed == placed) {
        if (end > start) ShowImageBackGround(false);
        return;
    }
    for (auto& [key, data] : _currentViewDataDic) data.isInView = false;
    for (int index = start; index < end; ++index) {
        const auto entry = _currentViewDataDic.find(_list.ShownAt(index)->PathOrUrl);
        if (entry != _currentViewDataDic.end()) entry->second.isInView = true;
    }
    // Released before new tiles are taken, so that the ones leaving at one end can serve the
    // records entering at the other.
    ReleaseTilesOutOfView();

    for (int index = start; index < end; ++index) {
        const RecordPtr& record = _list.ShownAt(index);
        ViewData& data = _currentViewDataDic[record->PathOrUrl];
        // A new entry has no tile yet. It starts with what the sprite pool has, before any request
        // is made.
        if (!data.tile) {
            NoteShown(record->PathOrUrl, true);
            data.tile = TakeTile();
            data.spriteinfo = SpriteManager::Singleton()->GetSpriteInfoFromPool(*record);
        }
        // Compares pointers, not contents: it catches new entries and lists read anew, whose
        // records are other objects with the same addresses.
        if (data.info != record) {
            data.info = record;
            data.isDirty = true;
        }
        // Done for tiles that stay as well, because their index may have shifted with the list.
        Layout().Place(data.tile->Object(), index);
    }
    _placed = placed;
    if (end > start) ShowImageBackGround(false);
}

FileItemEvent& TileScrollView::TakeTile() {
    if (_tileObjectPool.empty()) {
        return Instantiate(Layout().tile, &_scrollRect->Content().Object()).Require<FileItemEvent>();
    }
    FileItemEvent& tile = *_tileObjectPool.back();
    _tileObjectPool.pop_back();
    tile.SetShown(true);
    return tile;
}

void TileScrollView::ReleaseTilesOutOfView() {
    // Relies on `PlaceTiles` having just set `isInView` for every entry.
    std::erase_if(_currentViewDataDic, [&](const auto& entry) {
        const ViewData& data = entry.second;
        if (data.isInView) return false;
        NoteShown(entry.first, false);
        data.tile->SetShown(false);
        _tileObjectPool.push_back(data.tile);
        return true;
    });
}

void TileScrollView::AllItemNotShow() {
    // An empty range releases all tiles to the pool. The next `Update` with records to show finds
    // another range and places them again.
    PlaceTiles(0, 0);
}

void TileScrollView::DestroyTiles() {
    // Must come before the map is cleared, or the probes would go on taking these records as
    // shown.
    for (const auto& [key, data] : _currentViewDataDic) NoteShown(key, false);
    _currentViewDataDic.clear();
    _tileObjectPool.clear();
    // Without this the next `PlaceTiles` could find its range unchanged and put nothing in place
    // of the destroyed tiles.
    _placed.reset();
    _scrollRect->Content().Object().DestroyChildren();
}

void TileScrollView::RequestSprite(const ViewData& data) {
    const auto request = [&](Job<SpriteInfoPtr> job, bool isUrgent) {
        // Captures the address and not the entry: by the time the sprite arrives, the record may
        // have scrolled out and its tile may show another one, in which case the sprite is
        // dropped.
        const auto deliver = [view = Ref(*this), key = data.info->PathOrUrl](const SpriteInfoPtr& sprite) {
            if (!view) return;
            const auto entry = view->_currentViewDataDic.find(key);
            if (entry == view->_currentViewDataDic.end()) return;
            entry->second.spriteinfo = sprite;
            entry->second.hasNewSprite = true;
        };
        CoroutineManager::StartCoroutine(
            std::move(job),
            {.onSucceed =
                 [deliver](const SpriteInfoPtr& sprite) {
                     // A job that ends without a sprite leaves the present one in place.
                     if (sprite) UIThread::Singleton()->Enqueue(deliver, sprite);
                 },
             .onException = [](const std::exception&) { LogHelper::Warning("requesetSpriteData Exception Callback!"); },
             .priority = isUrgent ? CoroutinePriority::RequestSpriteData : CoroutinePriority{}});
    };

    const bool hasImage = data.spriteinfo && !data.spriteinfo->spriteData.empty();
    const auto lacksImage = [&](const MediaFileInfo& media) {
        // An image made for another recognition result counts as missing, so it is requested
        // again, and urgently.
        return !hasImage || data.spriteinfo->RcgResult != HelperScript::GetVideoRecognitionResult(media);
    };
    SpriteManager& sprites = *SpriteManager::Singleton();
    if (const auto* video = data.info->As<VideoFileInfo>()) {
        if (NeedsProbe(*video)) VideoInfoToolManager::Singleton()->StartGetVideoInfoMeta(*video, true);
        request(sprites.requesetSpriteData(*video, lacksImage(*video)), lacksImage(*video));
    } else if (const auto* picture = data.info->As<PictureFileInfo>()) {
        request(sprites.GetPictureSprite(*picture, lacksImage(*picture)), lacksImage(*picture));
    } else if (const auto* folder = data.info->As<YouTubeDirectoryFileInfo>()) {
        // A folder is asked for only while it has no image and does name a thumbnail, so a dirty
        // mark alone does not fetch it again.
        if (!hasImage && !folder->thumbnailPath.value_or("").empty()) {
            request(SpriteManager::GetYouTubeDirectorySprite(*folder), false);
        }
    }
}

}  // namespace RidizuZO
