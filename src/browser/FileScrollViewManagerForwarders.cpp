// The half of FileScrollViewManager that only passes a call on to the list of a type.

#include "browser/FileScrollViewManager.h"

#include "browser/lists/FileScrollView.h"
#include "foundation/LogHelper.h"

namespace RidizuZO {

// Finds the list anew on each call and runs one of its methods, so the forwarders below hold no
// pointer that could outlive a list. Both returns must agree on one deduced type, and the fallback
// builds a value of the method's own result type, so a method that returns a reference cannot be
// passed here. The definition has to stand above its users because its return type is deduced from
// this body.
template <class Method, class... Args>
auto FileScrollViewManager::Forward(ScrollViewType type, Method method, Args&&... args) const {
    if (FileScrollView* view = GetFileScrollView(type)) return (view->*method)(std::forward<Args>(args)...);
    LogHelper::Warning("The ScrollView is non-existent:{}", type);
    // Value-initialised: false, 0, an empty optional, or for an enum the value numbered zero,
    // whatever its name. For a method without a result the expression is just `void()`, which may
    // be returned, so setters need no version of their own.
    return std::invoke_result_t<Method, FileScrollView*, Args...>();
}

// An absent path has two causes, a list without folders or no list of this type; just the second
// logs a warning. An empty string is a path and not the same as absent.
std::optional<std::string> FileScrollViewManager::GetCurrentPath(ScrollViewType type) const {
    return Forward(type, &FileScrollView::GetCurrentPath);
}

std::optional<std::string> FileScrollViewManager::GetCurrentPathInDataBase(ScrollViewType type) const {
    return Forward(type, &FileScrollView::GetCurrentPathInDataBase);
}

void FileScrollViewManager::SetCurrentPath(ScrollViewType type, const std::string& path) {
    Forward(type, &FileScrollView::SetCurrentPath, path);
}

void FileScrollViewManager::HandleScrollViewDisplay(ScrollViewType type) {
    Forward(type, &FileScrollView::HandleScrollViewDisplay);
}

void FileScrollViewManager::SetFileListFromDBAndUpdate(ScrollViewType type) {
    Forward(type, &FileScrollView::SetFileListFromDBAndUpdate);
}

void FileScrollViewManager::SetFileListFromDB(ScrollViewType type) {
    Forward(type, &FileScrollView::SetFileListFromDB);
}

void FileScrollViewManager::StopBrowseCoroutine(ScrollViewType type) {
    Forward(type, &FileScrollView::StopBrowseCoroutine);
}

// False for a type without a list, so a caller that waits for loading to end does not wait for a
// list that will never come.
bool FileScrollViewManager::IsLoading(ScrollViewType type) const {
    return Forward(type, &FileScrollView::IsLoading);
}

void FileScrollViewManager::SetCurrentFileList(ScrollViewType type, const RecordList& records, bool isNeedClear,
                                               bool isNeedShowImageBackGround) {
    // The records pass through as a reference, so the forwarding itself does not copy them.
    Forward(type, &FileScrollView::SetCurrentFileList, records, isNeedClear, isNeedShowImageBackGround);
}

void FileScrollViewManager::ReSortCurrentFileList(ScrollViewType type, bool isNeedShowImageBackGround) {
    // Sorting again means having the list rebuild what it shows from the records it holds, which
    // is why this goes to SetNeedShowList.
    Forward(type, &FileScrollView::SetNeedShowList, isNeedShowImageBackGround);
}

void FileScrollViewManager::ClearFileList(ScrollViewType type) {
    Forward(type, &FileScrollView::ClearCurrentFileList);
}

RecordList FileScrollViewManager::GetNeedShowList(ScrollViewType type) const {
    return Forward(type, &FileScrollView::GetNeedShowList);
}

RecordPtr FileScrollViewManager::GetFileInfo(ScrollViewType type, const std::string& key) const {
    return Forward(type, &FileScrollView::GetFileInfoFromCurrentFileList, key);
}

int FileScrollViewManager::GetFileListCount(ScrollViewType type) const {
    // Zero means an empty list or no list of this type; the two counts below are ambiguous in the
    // same way.
    return Forward(type, &FileScrollView::GetNeedShowListCount);
}

int FileScrollViewManager::GetFileVideoCount(ScrollViewType type) const {
    return Forward(type, &FileScrollView::GetNeedShowVideoCount);
}

int FileScrollViewManager::GetFileMediaCount(ScrollViewType type) const {
    return Forward(type, &FileScrollView::GetNeedShowMediaCount);
}

int FileScrollViewManager::GetPos(ScrollViewType type) const {
    // The 0 for a missing list looks like the top row. A caller that stores the row should know
    // first that the list exists, as StoreTopRow does by asking for the path.
    return Forward(type, &FileScrollView::GetCurrentUIPos);
}

void FileScrollViewManager::MoveToPos(ScrollViewType type, int row) {
    Forward(type, &FileScrollView::MoveToPos, row);
}

void FileScrollViewManager::MoveToTopAnimation(ScrollViewType type) {
    Forward(type, &FileScrollView::MoveToTopAnimation);
}

void FileScrollViewManager::SetAllViewDataDirty(ScrollViewType type) {
    Forward(type, &FileScrollView::SetAllViewDataDirty);
}

void FileScrollViewManager::AllItemNotShow(ScrollViewType type) {
    Forward(type, &FileScrollView::AllItemNotShow);
}

bool FileScrollViewManager::IsShown(ScrollViewType type, FilterType kind) const {
    // Without a list each kind of file counts as filtered out.
    return Forward(type, &FileScrollView::IsShown, kind);
}

void FileScrollViewManager::SetCurrentFilterType(ScrollViewType type, FilterType kind, bool isShown) {
    Forward(type, &FileScrollView::SetCurrentFilterType, kind, isShown);
}

FileSortType FileScrollViewManager::CurrentFileSortType(ScrollViewType type) const {
    return Forward(type, &FileScrollView::CurrentFileSortType);
}

void FileScrollViewManager::SetCurrentSortType(ScrollViewType type, FileSortType sortType) {
    Forward(type, &FileScrollView::SetCurrentFileSortType, sortType);
}

FileSortDirection FileScrollViewManager::CurrentFileSortDirection(ScrollViewType type) const {
    return Forward(type, &FileScrollView::CurrentFileSortDirection);
}

void FileScrollViewManager::SetCurrentSortDirectionType(ScrollViewType type, FileSortDirection direction) {
    Forward(type, &FileScrollView::SetCurrentFileSortDirection, direction);
}

FileListViewType FileScrollViewManager::CurFileListViewType(ScrollViewType type) const {
    // Differs from GetCurFileListViewType when there is no list: that one quietly answers Grid,
    // this one warns and gives the enum's zero value.
    return Forward(type, &FileScrollView::CurFileListViewType);
}

void FileScrollViewManager::SetCurrentViewType(ScrollViewType type, FileListViewType layout) {
    Forward(type, &FileScrollView::SetCurFileListViewType, layout);
}

}  // namespace RidizuZO
