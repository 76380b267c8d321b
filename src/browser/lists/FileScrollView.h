#pragma once

#include <functional>

#include "browser/lists/TileScrollView.h"
#include "foundation/jobs/CoroutineManager.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// A list in the middle of the browser. It keeps its own filter, order and layout in the settings, and follows the
/// library's changes from the moment it wakes, shown or not. A subclass says where its records come from.
///
/// A record that arrives live goes to the end and a changed one keeps its place, until the next `SetNeedShowList`.
class FileScrollView : public TileScrollView {
public:
    struct Slots {
        TileLayout list;
        std::optional<TileLayout> grid;
        Ref<SceneObject> imageBackGround;  ///< Says why the source has nothing.
        Ref<SceneObject> filteredOut;      ///< Shown in its place when the filter is the reason.
        Ref<SceneObject> emptyLoadingImage;
        Ref<SceneObject> bottomLoadingImage;  ///< Of a paged list, which shows and places it.
        Ref<Image> refreshIcon;               ///< Its parent is the button. Null where there is none.
        /// Of a list that a server fills: says that its last listing failed, in place of an empty list's notice, or
        /// in a bar below the tiles that it still shows. Each holds a button that tries again.
        Ref<SceneObject> listingFailed;
        Ref<SceneObject> listingFailedBar;
    };

    FileScrollView(ScrollViewType type, Slots slots) : TileScrollView(type), _slots(std::move(slots)) {}

    /// The list has become the current one.
    virtual void HandleScrollViewDisplay() { SetFileListFromDBAndUpdate(); }
    /// Reads the list again and, where the source allows, brings the library up to date with it.
    virtual void SetFileListFromDBAndUpdate() { SetFileListFromDB(); }
    /// Reads what the library has now.
    virtual void SetFileListFromDB() = 0;
    virtual bool IsLoading() const { return _isReading || (_browseHandle && !_browseHandle.IsDone()); }
    /// Whether a list that was read from the library is about to replace this one.
    bool IsReading() const { return _isReading; }
    void StopBrowseCoroutine();

    /// Lists without folders only log these.
    virtual std::optional<std::string> GetCurrentPath() const;
    virtual std::optional<std::string> GetCurrentPathInDataBase() const;
    virtual void SetCurrentPath(const std::string& path);

    /// Takes the records whose addresses are new and that are not withheld, and then arranges the list.
    void SetCurrentFileList(const RecordList& records, bool isNeedClear, bool isNeedShowImageBackGround);
    /// Takes `list`, which a job filled with such records and arranged in `order`, in place of them, when this list
    /// holds nothing yet and is arranged in that order still; false, and nothing changes, when not. Only for lists
    /// that arrange as `FileList` does.
    bool TakeArranged(FileList& list, const ListOrder& order, bool isNeedShowImageBackGround);
    void ClearCurrentFileList() { _list = {}; }
    const ListOrder& Order() const { return _order; }
    /// Filters and sorts anew. Lists of other things than files override it.
    virtual void SetNeedShowList(bool isNeedShowImageBackGround);
    int GetNeedShowVideoCount() const;
    int GetNeedShowMediaCount() const;
    /// Whether that is above 0, without counting them all.
    bool ShowsMedia() const;

    /// The source could not list what the list shows: it says so, keeps what it shows, and offers to try again. A
    /// list without the notices only logs it. A new listing, another folder or trying again ends it.
    void ShowListingFailed();
    void ClearListingFailed();
    bool HasListingFailed() const { return _hasListingFailed; }
    /// What trying again does: the list is read anew and asked of its source.
    virtual void RetryListing() { SetFileListFromDBAndUpdate(); }

    /// Takes in one changed row, if it concerns this list. A failure is logged.
    virtual void DealUpdateInfo(const UpdateInfo& change);

    // Each setter stores its value. The first three take effect with `SetNeedShowList`, and the layout with
    // `ActionManager::OnFileListViewTypeChanged`.
    bool IsShown(FilterType kind) const { return HasFlag(_order.filter, kind); }
    void SetCurrentFilterType(FilterType kind, bool isShown);
    FileSortType CurrentFileSortType() const { return _order.sortType; }
    void SetCurrentFileSortType(FileSortType sortType);
    FileSortDirection CurrentFileSortDirection() const { return _order.direction; }
    void SetCurrentFileSortDirection(FileSortDirection direction);
    FileListViewType CurFileListViewType() const { return _curFileListViewType; }
    void SetCurFileListViewType(FileListViewType layout);

    const TileLayout& Layout() const override { return _isGridView ? *_slots.grid : _slots.list; }

protected:
    /// Runs on the worker thread, and is told whether hidden folders are shown.
    using Query = std::function<RecordList(bool showHidden)>;

    void Awake() override;
    void Update() override;
    void FillInfoToItem(const ViewData& data) override;
    void ShowImageBackGround(bool isShow) override;
    float FooterHeight() const override;

    /// Whether the row that was just inserted belongs in this list. The change has a record.
    virtual bool AcceptsInsert(const UpdateInfo& change) const = 0;
    /// Whether the user's filter chooses what shows; without one, what the list leaves out is nothing to tell of.
    virtual bool HasFilter() const { return true; }

    /// Replaces the list with what a job reads and arranges, and then calls `then`. Only the latest read is applied.
    void ReadFromLibrary(Query query, bool isNeedShowImageBackGround, Action then = {});
    void CancelRead();
    /// Takes one changed row that has a record.
    virtual void TakeChange(const UpdateInfo& change);

    Handle _browseHandle;  ///< The job that brings the library up to date with the source.

private:
    void TakeList(FileList list, const ListOrder& order, bool isNeedShowImageBackGround);
    void OnFileListViewTypeChanged();
    void ReSetFadeAlpha();
    void SetLoadingImage();
    void PlaceListingFailed();

    Slots _slots;
    ListOrder _order;
    FileListViewType _curFileListViewType = FileListViewType::Grid;
    bool _isGridView = false;  // What the tiles are made for.

    Handle _readDataBaseHandle;
    int _readNumber = 0;  // Tells the latest read from those that were past cancelling.
    bool _isReading = false;
    bool _hasListingFailed = false;
    double _loadingSince = 0;
};

}  // namespace RidizuZO
