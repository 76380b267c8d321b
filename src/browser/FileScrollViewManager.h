#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

class FileScrollView;
class LibraryFeed;
struct UpdateInfo;

/// The front door to the browser's lists, each reached by its `ScrollViewType`. It also keeps them in step with the
/// library: a row that any thread writes reaches every list within about a second.
///
/// Main thread only, like the lists and the records that they hold. A job hands what it found to `UIThread` first.
class FileScrollViewManager final : public SceneSingleton<FileScrollViewManager> {
public:
    /// Every list of the browser. Where two are of one type, the first answers for it.
    explicit FileScrollViewManager(std::vector<Ref<FileScrollView>> views);
    ~FileScrollViewManager() override;

    /// Null when the browser has no such list.
    FileScrollView* GetFileScrollView(ScrollViewType type) const;
    /// The layout of the list that is current.
    FileListViewType GetCurFileListViewType() const;
    /// Reloads every list from its source.
    void SetAllFileScrollViewList();
    /// Every list ignores the pointer while a menu is open over it.
    void DisableContentInteractable();
    void EnableContentInteractable();

    /// The sort key and the comma-separated feature filter of a YouTube search, from its tags.
    static std::string GetCurrentSortType();
    static std::string GetCurrentFeatures();

    /// A source could not list `path` for the list of `type`: when that list still shows the path (any, for a list
    /// without folders), it says so and offers to try again, over what it shows. Any thread.
    static void ReportListingFailed(ScrollViewType type, std::optional<std::string> path);

    /// Whether changes of the library are still on their way to the lists.
    bool HasPendingChanges() const;

    // The rest forwards to the list of that type; see FileScrollView. For a type without a list each logs a warning
    // and gives an empty, zero or default result.

    /// Absent for a list that has no folders.
    std::optional<std::string> GetCurrentPath(ScrollViewType type) const;
    std::optional<std::string> GetCurrentPathInDataBase(ScrollViewType type) const;
    void SetCurrentPath(ScrollViewType type, const std::string& path);

    void HandleScrollViewDisplay(ScrollViewType type);
    void SetFileListFromDBAndUpdate(ScrollViewType type);
    void SetFileListFromDB(ScrollViewType type);
    void StopBrowseCoroutine(ScrollViewType type);
    bool IsLoading(ScrollViewType type) const;

    void SetCurrentFileList(ScrollViewType type, const RecordList& records, bool isNeedClear,
                            bool isNeedShowImageBackGround);
    void ReSortCurrentFileList(ScrollViewType type, bool isNeedShowImageBackGround);
    void ClearFileList(ScrollViewType type);
    RecordList GetNeedShowList(ScrollViewType type) const;
    RecordPtr GetFileInfo(ScrollViewType type, const std::string& key) const;
    int GetFileListCount(ScrollViewType type) const;
    int GetFileVideoCount(ScrollViewType type) const;
    int GetFileMediaCount(ScrollViewType type) const;

    int GetPos(ScrollViewType type) const;
    void MoveToPos(ScrollViewType type, int row);
    void MoveToTopAnimation(ScrollViewType type);
    void SetAllViewDataDirty(ScrollViewType type);
    void AllItemNotShow(ScrollViewType type);

    /// `kind` is one bit of the filter: folders, videos or pictures.
    bool IsShown(ScrollViewType type, FilterType kind) const;
    void SetCurrentFilterType(ScrollViewType type, FilterType kind, bool isShown);
    FileSortType CurrentFileSortType(ScrollViewType type) const;
    void SetCurrentSortType(ScrollViewType type, FileSortType sortType);
    FileSortDirection CurrentFileSortDirection(ScrollViewType type) const;
    void SetCurrentSortDirectionType(ScrollViewType type, FileSortDirection direction);
    FileListViewType CurFileListViewType(ScrollViewType type) const;
    void SetCurrentViewType(ScrollViewType type, FileListViewType layout);

private:
    void SingletonAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void SingletonDestroy() override;

    template <class Method, class... Args>
    auto Forward(ScrollViewType type, Method method, Args&&... args) const;
    void Apply(const UpdateInfo& change);
    void ShowOnlyCurrent(std::initializer_list<ScrollViewType> group);

    std::vector<Ref<FileScrollView>> _fileScrollViewList;
    std::unique_ptr<LibraryFeed> _feed;
};

}  // namespace RidizuZO
