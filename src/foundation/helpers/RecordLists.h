#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/ConstValue.h"
#include "media/records/RecordFwd.h"

/// Ordering and sorting out lists of records. Any thread that may read the records. Sorts are in place and not
/// stable; comparisons give a negative number, zero or a positive number.
namespace RidizuZO::HelperScript {

/// Ascending in natural name order, which also settles equal sizes and times.
void QuickSortByFileName(RecordList& records);
void QuickSortByFileTime(RecordList& records);
int CompareFileInfoByFileTime(const BaseFileInfo& a, const BaseFileInfo& b);

/// These three sorts are for media records, and throw std::bad_cast at any other. The two times sort latest first.
void QuickSortByFileSize(RecordList& records);
void QuickSortByPlayTime(RecordList& records);
void QuickSortByFavTime(RecordList& records);
int CompareFileInfoByFileSize(const MediaFileInfo& a, const MediaFileInfo& b);
int CompareFileInfoByPlayTime(const MediaFileInfo& a, const MediaFileInfo& b);
int CompareFileInfoByFavTime(const MediaFileInfo& a, const MediaFileInfo& b);

/// By `PathOrUrl`. "With split", a folder comes directly before everything inside it.
void QuickSortByFileURL(RecordList& records);
void QuickSortByFileURLwithSplit(RecordList& records);
int CompareFileInfoByFileURL(const BaseFileInfo& a, const BaseFileInfo& b);
int CompareFileInfoByFileURLwithSplit(const BaseFileInfo& a, const BaseFileInfo& b);

/// By the class of the name first: symbols, numbers, English, Chinese.
int CompareFileInfoByFileName(const BaseFileInfo& a, const BaseFileInfo& b);

/// For the entries of the channel list.
void QuickSortByChannelType(RecordList& channels);
int CompareChannelByType(const BaseFileInfo& a, const BaseFileInfo& b);

/// Moves each drive ahead of the special folders that stand directly before it.
void SortHardDriveAndSpecialFolder(RecordList& records);

void ShuffleList(RecordList& records);

/// Removes in constant time, by giving up the order. -1 does nothing; any other bad index throws std::out_of_range.
template <class T>
void RemoveIndex(std::vector<T>& list, int index) {
    if (index == -1) return;
    T& removed = list.at(index);
    std::swap(removed, list.back());
    list.pop_back();
}

/// Each in the order of the input. Null entries and other kinds of record are dropped.
struct SplitRecords {
    RecordList folders;
    RecordList videos;
    RecordList pictures;
    RecordList drives;
    RecordList specialFolders;
};
SplitRecords SplitDirectoryAndVideoFile(const RecordList& records);

/// The videos, and the pictures.
std::pair<RecordList, RecordList> SplitMedia(const RecordList& records);

/// The paths of the hidden folders that lie in no other hidden folder, read from the library.
std::vector<std::string> GetHiddenRootInfo();

/// The layout class in force: the user's choice, else the most trusted recogniser's, else flat.
int GetVideoRecognitionResult(const MediaFileInfo& media);
int GetMnnRecognitionResult(const VideoFileInfo& video);

/// Whether every recogniser says the same of both.
bool JudgeRcgSame(const VideoFileInfo& a, const VideoFileInfo& b);

/// Decodes a layout class by arithmetic. The screen goes by ConstValue::TextureTypesMap, which differs in the angles.
ConstValue::TextureType SetCurTextureTypeByIndex(int layoutClass);

}  // namespace RidizuZO::HelperScript
