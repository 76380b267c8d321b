/*
 * Keeps one list of file records and decides which notices stand around it, while the base class
 * turns the list into tiles. Records arrive by a library read, from a caller with a ready list, or
 * as single live changes. A library read runs as a job, and its result comes back through the
 * `UIThread` queue, where `_readNumber` decides whether it still counts. The setters for filter,
 * sort and direction only store in `_order` and the settings; `SetNeedShowList` applies them. Each
 * frame `Update` sets the spinner and the failure notices anew from the state at that moment.
 */
#include "browser/lists/FileScrollView.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/UpdateInfo.h"
#include "media/records/MediaFileInfo.h"
#include "platform/core/Clock.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

constexpr double SpinnerDelay = 0.5;
constexpr float SpinDegreesPerFrame = -2;
constexpr float FadeInSeconds = 0.2f;
constexpr float BottomLoaderHeight = 70;
constexpr float FailedBarRoom = 96;

using ListPtr = std::shared_ptr<FileList>;

/// Sorting a long list would cost several frames, so that is done here too.
Job<ListPtr> ReadList(std::function<RecordList(bool)> query, bool showHidden, ListOrder order) {
    auto list = std::make_shared<FileList>();
    for (RecordPtr& record : query(showHidden)) {
        // The query is told about hidden records too, but one that returns them all the same must
        // not get them into the list.
        if (showHidden || !record->IsHidden()) list->Add(std::move(record));
    }
    list->Arrange(order);
    co_return list;
}

template <class Kind>
int CountShown(const FileList& list) {
    int count = 0;
    // Each test adds 0 or 1: a video, a picture and a video counted for `VideoFileInfo` give 2.
    // Records that the filter leaves out are not looked at.
    for (int index = 0; index < list.ShownCount(); ++index) count += list.ShownAt(index)->Is<Kind>();
    return count;
}

// Returns an empty optional of no particular type, so that the getters can log and answer in one
// statement.
std::nullopt_t ReportNoPath(ScrollViewType type) {
    LogHelper::Info("Current ScrollViewType NoPath Exit :{}", type);
    return std::nullopt;
}

void Spin(SceneObject& object) {
    // The step belongs to the call and not to the time passed: 180 calls make a full turn.
    object.SetLocalRotation(object.LocalRotation() * Euler(0, 0, SpinDegreesPerFrame));
}

}  // namespace

void FileScrollView::Awake() {
    // The base must wake first, because it fetches the `_scrollRect` that `DestroyTiles` needs a
    // few lines further down.
    TileScrollView::Awake();
    const ScrollViewType type = getScrollViewType();
    _order = {.filter = PlayerPrefsSetting::GetFileFilterType(type),
              .sortType = PlayerPrefsSetting::GetFileListSortType(type),
              .direction = PlayerPrefsSetting::GetFileListSortDirection(type)};
    _curFileListViewType = PlayerPrefsSetting::GetFileListViewType(type);
    // `_isGridView` starts as false, so a stored Grid layout switches here, after the setting was
    // read and before any tile is made.
    OnFileListViewTypeChanged();
    ActionManager::OnFileListViewTypeChanged.Subscribe(this, &FileScrollView::OnFileListViewTypeChanged);
    ActionManager::ReSetFadeAlpha.Subscribe(this, &FileScrollView::ReSetFadeAlpha);
    for (const Ref<SceneObject>& notice : {_slots.listingFailed, _slots.listingFailedBar}) {
        if (!notice) continue;
        for (SpriteButton* button : notice->GetAllInChildren<SpriteButton>()) {
            OnClick(*button, [this] {
                // Cleared before the retry: if the retry fails at once, its new notice must not be
                // wiped out by this call.
                ClearListingFailed();
                RetryListing();
            });
        }
    }
}

std::optional<std::string> FileScrollView::GetCurrentPath() const {
    return ReportNoPath(getScrollViewType());
}

std::optional<std::string> FileScrollView::GetCurrentPathInDataBase() const {
    return ReportNoPath(getScrollViewType());
}

void FileScrollView::SetCurrentPath(const std::string&) {
    ReportNoPath(getScrollViewType());
}

void FileScrollView::ReadFromLibrary(Query query, bool isNeedShowImageBackGround, Action then) {
    // Comes first, because it changes `_readNumber`, which `finish` captures below, and resets
    // `_isReading`, which is set again right after.
    CancelRead();
    ShowImageBackGround(false);
    _isReading = true;
    _loadingSince = Clock::Now();

    // A failed read gives null, and leaves the list as it was.
    const auto finish = [=, view = Ref(*this), number = _readNumber, order = _order](const ListPtr& list) {
        // The view may be gone, or a newer read may have begun, by the time the queue gets here. A
        // read that started as number 4 is dropped once `CancelRead` has made the number 5.
        if (!view || view->_readNumber != number) return;
        // Reset before the null check, so that a failed read also ends the loading state. In that
        // case `then` is not called.
        view->_isReading = false;
        if (!list) return;
        view->TakeList(std::move(*list), order, isNeedShowImageBackGround);
        if (then) then();
    };
    // Neither callback touches the view itself: both queue `finish`, so that members change only
    // where the queue is worked off. The order is passed by value, as the user may change `_order`
    // while the job runs.
    _readDataBaseHandle = CoroutineManager::StartCoroutine(
        ReadList(std::move(query), ChannelScrollViewManager::Singleton()->ShowHiddenFile(), _order),
        {.onSucceed = [finish](ListPtr list) { UIThread::Singleton()->Enqueue(finish, std::move(list)); },
         .onException = [finish](const std::exception&) { UIThread::Singleton()->Enqueue(finish, ListPtr()); },
         .priority = CoroutinePriority::ReadDB});
}

void FileScrollView::CancelRead() {
    CoroutineManager::StopCoroutine(std::exchange(_readDataBaseHandle, {}));
    // Stopping the job is not enough, since its result may be waiting in the `UIThread` queue
    // already. The new number makes `finish` ignore it.
    ++_readNumber;
    _isReading = false;
}

void FileScrollView::StopBrowseCoroutine() {
    CoroutineManager::StopCoroutine(std::exchange(_browseHandle, {}));
}

void FileScrollView::TakeList(FileList list, const ListOrder& order, bool isNeedShowImageBackGround) {
    _list = std::move(list);
    // The job arranged by the order that held when it started. Only if the user has changed it
    // since is the list arranged again here, on this thread.
    if (order != _order) SetNeedShowList(false);
    // Hidden files may have been switched off after the job had read them.
    DropWithheld();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

void FileScrollView::SetCurrentFileList(const RecordList& records, bool isNeedClear, bool isNeedShowImageBackGround) {
    ClearListingFailed();
    if (isNeedClear) {
        ClearCurrentFileList();
        // A record with the same address keeps its tile, so the tile has to be told to fill itself
        // again and ask for its sprite.
        SetAllViewDataDirty();
    }
    for (const RecordPtr& record : records) {
        if (record && !IsWithheld(*record)) _list.Add(record);
    }
    // Arranged once after all records are in, not once for each.
    SetNeedShowList(isNeedShowImageBackGround);
}

bool FileScrollView::TakeArranged(FileList& list, const ListOrder& order, bool isNeedShowImageBackGround) {
    // Checked before anything is touched: on false, `list` has not been moved from, and the caller
    // can still use it in another way.
    if (order != _order || !_list.IsEmpty()) return false;
    ClearListingFailed();
    _list = std::move(list);
    DropWithheld();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
    return true;
}

void FileScrollView::SetNeedShowList(bool isNeedShowImageBackGround) {
    _list.Arrange(_order);
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

int FileScrollView::GetNeedShowVideoCount() const {
    return CountShown<VideoFileInfo>(_list);
}

int FileScrollView::GetNeedShowMediaCount() const {
    return CountShown<MediaFileInfo>(_list);
}

// Stops at the first media record that it meets, coming from the end, so only a list without any
// is walked through whole.
bool FileScrollView::ShowsMedia() const {
    for (int index = _list.ShownCount() - 1; index >= 0; --index) {
        if (_list.ShownAt(index)->Is<MediaFileInfo>()) return true;
    }
    return false;
}

void FileScrollView::DealUpdateInfo(const UpdateInfo& change) {
    try {
        // A change without a record ends here, which is why `TakeChange` and its overrides may
        // dereference `Info`. What they throw costs this one change and does not reach the caller.
        if (change.Info) TakeChange(change);
    } catch (const std::exception& failure) {
        LogHelper::Warning("DealUpdateInfo Failed: exception : {}", failure.what());
    }
}

void FileScrollView::TakeChange(const UpdateInfo& change) {
    const BaseFileInfo& record = *change.Info;
    // A record that has just become hidden, while hidden files are off, leaves the list as a
    // deleted one does. This must be tested before the update below, which would keep it.
    if (change.Event == UpdateEventType::Delete || IsWithheld(record)) {
        DeleteFromCurrentList(record.PathOrUrl);
    } else if (const RecordPtr kept = _list.Find(record.PathOrUrl)) {
        // The contents go into the record that the list already holds. Its pointer stays the same,
        // so `PlaceTiles` sees no difference, and the tile must be marked dirty by hand. An insert
        // for an address that is listed already ends up here too.
        kept->Set(record);
        SetOneViewDataDirty(record.PathOrUrl);
    } else if (change.Event == UpdateEventType::Insert && AcceptsInsert(change)) {
        // Added even if the filter does not admit it, so that a later change of the filter can
        // bring it up without another read.
        _list.Add(change.Info);
        // The list is in the order that it says, from the first listing on, when the rows come in one by one.
        if (_order.Admits(record)) _list.ShowInOrder(record, _order);
    }
}

void FileScrollView::SetCurrentFilterType(FilterType kind, bool isShown) {
    // The filter holds one bit for each kind that is shown. From 0b101, hiding 0b100 leaves 0b001,
    // and showing it again gives 0b101.
    _order.filter = isShown ? _order.filter | kind : _order.filter & ~kind;
    LogHelper::Debug("_currentScrollView :{} , _currentFilterType: {}", getScrollViewType(), _order.filter);
    PlayerPrefsSetting::SetFileFilterType(getScrollViewType(), _order.filter);
}

void FileScrollView::SetCurrentFileSortType(FileSortType sortType) {
    // `std::exchange` stores the new value and returns the old one; if they are equal, nothing is
    // logged or saved. A read under way notices the new order in `TakeList`.
    if (std::exchange(_order.sortType, sortType) == sortType) return;
    LogHelper::Debug("CurrentScrollView:{} , CurrentFileSortType: {}", getScrollViewType(), sortType);
    PlayerPrefsSetting::SetFileListSortType(getScrollViewType(), sortType);
}

void FileScrollView::SetCurrentFileSortDirection(FileSortDirection direction) {
    if (std::exchange(_order.direction, direction) == direction) return;
    LogHelper::Debug("CurrentScrollView:{} ,CurrentFileSortDirection: {}", getScrollViewType(), direction);
    PlayerPrefsSetting::SetFileListSortDirection(getScrollViewType(), direction);
}

void FileScrollView::SetCurFileListViewType(FileListViewType layout) {
    if (std::exchange(_curFileListViewType, layout) == layout) return;
    LogHelper::Debug("CurFileListViewType: {}", layout);
    PlayerPrefsSetting::SetFileListViewType(getScrollViewType(), layout);
}

void FileScrollView::OnFileListViewTypeChanged() {
    // Without a grid layout the list layout stays, whatever the setting says, so `Layout` never
    // dereferences an empty `grid`.
    const bool isGridView = _slots.grid && _curFileListViewType == FileListViewType::Grid;
    // Tiles are made from the template of one layout and cannot serve the other, so they go when
    // the layout really changes.
    if (std::exchange(_isGridView, isGridView) != isGridView) DestroyTiles();
}

void FileScrollView::ReSetFadeAlpha() {
    CanvasGroup& group = Object().Require<CanvasGroup>();
    group.SetAlpha(0);
    TweenAlpha(group, 1, FadeInSeconds);
}

void FileScrollView::Update() {
    TileScrollView::Update();
    SetLoadingImage();
    // Repeated each frame because rows may come or go while the failure stands, which swaps the
    // middle notice for the bar. `FooterHeight` sees a bar switched on here in the next frame's
    // base `Update`.
    PlaceListingFailed();
}

void FileScrollView::ShowListingFailed() {
    // `_hasListingFailed` stays false here, as it would otherwise suppress the empty notice with
    // nothing in its place.
    if (!_slots.listingFailed) {
        LogHelper::Warning("A listing of {} failed", getScrollViewType());
        return ShowImageBackGroundIfEmpty();
    }
    _hasListingFailed = true;
    // Hidden by hand this once; from now on the flag makes `ShowImageBackGround` keep both hidden.
    _slots.imageBackGround->SetActive(false);
    _slots.filteredOut->SetActive(false);
    PlaceListingFailed();
}

void FileScrollView::ClearListingFailed() {
    if (!std::exchange(_hasListingFailed, false)) return;
    PlaceListingFailed();
}

void FileScrollView::PlaceListingFailed() {
    // One check covers both notices: whoever sets `listingFailed` must set `listingFailedBar` as
    // well.
    if (!_slots.listingFailed) return;
    // Over an empty list the notice takes the middle; below tiles it is a bar that leaves them to be used.
    const bool isEmpty = _list.ShownCount() == 0;
    _slots.listingFailed->SetActive(_hasListingFailed && isEmpty);
    _slots.listingFailedBar->SetActive(_hasListingFailed && !isEmpty);
}

void FileScrollView::FillInfoToItem(const ViewData& data) {
    data.tile->Fill(data.info, data.spriteinfo, getScrollViewType());
}

void FileScrollView::ShowImageBackGround(bool isShow) {
    // A failed listing is not an empty folder, nor one whose filter hides everything.
    if (_hasListingFailed) isShow = false;
    // Five records held with none shown blames the filter; no records held blames the source.
    // Where `HasFilter` is false, the source notice serves for both.
    const bool isFilteredOut = !_list.IsEmpty() && HasFilter();
    _slots.imageBackGround->SetActive(isShow && !isFilteredOut);
    _slots.filteredOut->SetActive(isShow && isFilteredOut);
}

float FileScrollView::FooterHeight() const {
    // The bar takes precedence: while it is up, 96 is reserved even if the loader is active too.
    if (_slots.listingFailedBar && _slots.listingFailedBar->IsActiveSelf()) return FailedBarRoom;
    const bool showsLoader = _slots.bottomLoadingImage && _slots.bottomLoadingImage->IsActiveSelf() && IsLoading();
    return showsLoader ? BottomLoaderHeight : 0;
}

void FileScrollView::SetLoadingImage() {
    const bool isLoading = IsLoading();
    // A load begun at 10.0 shows the spinner from 10.5 on, so a quick read does not make it flash.
    // The time counts from the start of the last library read, even when only the browse job is
    // still running.
    const bool keepsUserWaiting = isLoading && _list.ShownCount() == 0 && Clock::Now() - _loadingSince >= SpinnerDelay;
    _slots.emptyLoadingImage->SetActive(keepsUserWaiting);
    if (keepsUserWaiting) Spin(*_slots.emptyLoadingImage);

    if (!_slots.refreshIcon) return;
    SceneObject& icon = _slots.refreshIcon->Object();
    // The parent is the button, so it cannot be pressed again while a load is running.
    icon.Parent()->Require<Image>().SetRaycastTarget(!isLoading);
    _slots.refreshIcon->SetSprite(isLoading ? "autorenew"_icon : "refresh"_icon);
    if (isLoading) {
        Spin(icon);
    } else {
        // Undoes the turning, or the refresh icon would stand at whatever angle the spinning
        // ended.
        icon.SetLocalRotation({});
    }
}

}  // namespace RidizuZO
