/*
 * Gives each list its query and its test for rows that arrive later. A query goes to
 * `ReadFromLibrary`, which fills the whole list, while `AcceptsInsert` judges a single reported
 * change by its table and record. The two are written separately, so a change to what a list holds
 * has to be made in both, or a row could join live and be gone after the next read.
 */
#include "browser/views/LibraryViews.h"

#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ConstValue.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "library/UpdateInfo.h"
#include "media/records/LocalRecords.h"
#include "platform/core/FileIo.h"

namespace RidizuZO {
namespace {

DataBaseManager& Library() {
    return *DataBaseManager::Singleton();
}

RecordList Existing(RecordList records) {
    // Asks the file system about each record, so the cost grows with the list. A path that is a
    // directory is dropped as well.
    std::erase_if(records, [](const RecordPtr& record) { return !files::IsFile(record->PathOrUrl); });
    return records;
}

RecordList Topmost(RecordList folders) {
    // The loop compares a folder with the last one kept and no other, so it relies on the sort to
    // put a folder ahead of all that lies below it. Of "A", "A/B", "A/B/C" and "D", the second and
    // third are both found below "A" and dropped, and "D" is kept.
    HelperScript::QuickSortByFileURLwithSplit(folders);
    RecordList topmost;
    for (RecordPtr& folder : folders) {
        if (topmost.empty() || !HelperScript::IsChildPath(topmost.back()->PathOrUrl, folder->PathOrUrl)) {
            topmost.push_back(std::move(folder));
        }
    }
    return topmost;
}

/// The rule by which `DataBaseManager::GetVRVideo` chooses.
bool HasVrLayout(const MediaFileInfo& media) {
    const auto isVr = [](int layout) { return std::ranges::count(ConstValue::VRRcgType, layout) > 0; };
    // -1 stands for no choice by the user. A choice settles the matter alone, even against the
    // recognised layouts; without one, a single match among the six is enough.
    if (media.UserSetType != -1) return isVr(media.UserSetType);
    return std::ranges::any_of(std::array{media.RcgTypeDefault, media.RcgTypeSinglePic, media.RcgTypeMultiplePic,
                                          media.RcgTypeWidthHeight, media.RcgTypeFileName, media.RcgTypeMetaInfo},
                               isVr);
}

/// A row of the table that is a file of this device: the media tables hold the servers' files too.
const MediaFileInfo* InsertedLocal(const UpdateInfo& change, std::string_view table) {
    // The table is compared first, so that `Info`, which is null for a table without records, is
    // touched only for a media table. Null is returned for another table, another type of record
    // or a file that is not local.
    const auto* media = change.Table == table ? change.Info->As<MediaFileInfo>() : nullptr;
    return media && media->VideoType == VideoType::Local ? media : nullptr;
}

const MediaFileInfo* InsertedLocalVideo(const UpdateInfo& change) {
    return InsertedLocal(change, ConstValue::VideoTableName);
}

}  // namespace

void AllFileScrollView::SetFileListFromDB() {
    ReadFromLibrary([](bool showHidden) { return Existing(Library().GetAllMediaMeta(showHidden)); }, true);
}

bool AllFileScrollView::AcceptsInsert(const UpdateInfo& change) const {
    return InsertedLocalVideo(change) != nullptr;
}

void VRVideoScrollView::SetFileListFromDB() {
    ReadFromLibrary([](bool showHidden) { return Existing(Library().GetVRVideo(showHidden)); }, true);
}

bool VRVideoScrollView::AcceptsInsert(const UpdateInfo& change) const {
    const MediaFileInfo* video = InsertedLocalVideo(change);
    // The null check has to come first, as changes of other tables get this far too.
    return video && HasVrLayout(*video);
}

void ImagesScrollView::SetFileListFromDB() {
    ReadFromLibrary([](bool showHidden) { return Existing(Library().GetAllPictureMeta(showHidden)); }, true);
}

bool ImagesScrollView::AcceptsInsert(const UpdateInfo& change) const {
    return InsertedLocal(change, ConstValue::PictureTableName) != nullptr;
}

void HiddenVideoScrollView::SetFileListFromDB() {
    ReadFromLibrary(
        [](bool) { return Existing(Library().GetAllMediaByColumnValue(DBMediaTableColumn::HiddenVideo, true)); }, true);
}

bool HiddenVideoScrollView::AcceptsInsert(const UpdateInfo& change) const {
    // The table is tested before `Info` is used, as a change of another table may have none.
    return (change.Table == ConstValue::VideoTableName || change.Table == ConstValue::PictureTableName) &&
           change.Info->IsHidden();
}

void HiddenDirectoryScrollView::SetFileListFromDB() {
    ReadFromLibrary(
        [](bool) { return Topmost(Library().GetAllDirectoryByColumn(DBDirectoryTableColumn::HiddenFile, true, true)); },
        true);
}

bool HiddenDirectoryScrollView::AcceptsInsert(const UpdateInfo& change) const {
    return change.Table == ConstValue::DirectoryTableName && change.Info->IsHidden();
}

void ShortcutScrollView::SetFileListFromDB() {
    const auto readPinned = [](bool showHidden) {
        return Library().GetAllDirectoryByColumn(DBDirectoryTableColumn::ShortCutFile, true, showHidden);
    };
    ReadFromLibrary(readPinned, true, [this] {
        ChannelScrollViewManager& channels = *ChannelScrollViewManager::Singleton();
        // Runs once the read has filled `_list`. With nothing pinned, the browser is taken to the
        // home channel before the shortcut channel is folded away, so that it isn't left on a
        // channel that no longer shows.
        if (_list.IsEmpty()) {
            channels.SetCurChannelType(ChannelType::Home);
            ScrollViewManager::Singleton()->SetCurrentHomeChannelTab(HomeChannelTab::AllFiles);
        }
        channels.IsShowShortCutChannel(!_list.IsEmpty());
    });
}

bool ShortcutScrollView::AcceptsInsert(const UpdateInfo& change) const {
    const auto* folder = change.Info->As<DirectoryFileInfo>();
    return change.Table == ConstValue::DirectoryTableName && folder && folder->ShortCutFile;
}

void ShortcutScrollView::FillInfoToItem(const ViewData& data) {
    // The base fills the tile first, so that the shortcut icon is set last and stays.
    FileScrollView::FillInfoToItem(data);
    data.tile->SetShortcutTypeIcon();
}

}  // namespace RidizuZO
