/*
 * Orders lists of records, separates them by kind and reads layout classes from media records. The
 * sorts by name, time, size, URL and channel type hand a three-way comparison to one shared
 * template, which works on a side list and writes back at the end. GetHiddenRootInfo builds on the
 * order that the sort "with split" gives, and SplitMedia on the lists of
 * SplitDirectoryAndVideoFile. Nothing here locks the records.
 */
#include "foundation/helpers/RecordLists.h"

#include <algorithm>
#include <random>

#include "browser/ChannelItemInfo.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/records/FileNameOrder.h"
#include "media/records/LocalRecords.h"
#include "platform/core/Maths.h"
#include "platform/core/Utf8.h"

namespace RidizuZO::HelperScript {
namespace {

// The answer when no source has given a layout class. SetCurTextureTypeByIndex decodes it to
// Normal with angle value 0 and direction value 0.
constexpr int FlatLayout = 2;

// Kind is deduced from the comparison, so the parameter type of `compare` decides which class the
// records must have.
template <class Kind>
void Sort(RecordList& records, int (*compare)(const Kind&, const Kind&)) {
    // Each record is cast once, and before anything moves, so that a failure leaves the list whole.
    std::vector<std::pair<const Kind*, RecordPtr>> entries;
    entries.reserve(records.size());
    for (const RecordPtr& record : records) entries.emplace_back(&dynamic_cast<const Kind&>(*record), record);
    // The test for less than 0 makes equal records compare false both ways, as the sort requires.
    // A comparison that throws here disturbs only `entries`, since `records` is written
    // afterwards.
    std::ranges::sort(entries, [compare](const auto& a, const auto& b) { return compare(*a.first, *b.first) < 0; });
    std::ranges::transform(entries, records.begin(), [](auto& entry) { return std::move(entry.second); });
}

}  // namespace

void QuickSortByFileName(RecordList& records) {
    Sort(records, ImageTool::XPCompareFileInfoByFileName);
}

void QuickSortByFileTime(RecordList& records) {
    Sort(records, CompareFileInfoByFileTime);
}

void QuickSortByFileSize(RecordList& records) {
    Sort(records, CompareFileInfoByFileSize);
}

void QuickSortByPlayTime(RecordList& records) {
    Sort(records, CompareFileInfoByPlayTime);
}

void QuickSortByFavTime(RecordList& records) {
    Sort(records, CompareFileInfoByFavTime);
}

void QuickSortByFileURL(RecordList& records) {
    Sort(records, CompareFileInfoByFileURL);
}

void QuickSortByFileURLwithSplit(RecordList& records) {
    Sort(records, CompareFileInfoByFileURLwithSplit);
}

void QuickSortByChannelType(RecordList& channels) {
    Sort(channels, CompareChannelByType);
}

int CompareFileInfoByFileTime(const BaseFileInfo& a, const BaseFileInfo& b) {
    return a.SortTime != b.SortTime ? Compare(a.SortTime, b.SortTime) : ImageTool::XPCompareFileInfoByFileName(a, b);
}

int CompareFileInfoByFileSize(const MediaFileInfo& a, const MediaFileInfo& b) {
    return a.FileSize != b.FileSize ? Compare(a.FileSize, b.FileSize) : ImageTool::XPCompareFileInfoByFileName(a, b);
}

int CompareFileInfoByPlayTime(const MediaFileInfo& a, const MediaFileInfo& b) {
    // The arguments are swapped to put the latest first. Equal times are not settled by name, so
    // their order after the sort is unspecified.
    return Compare(b.VideoPlayedTime, a.VideoPlayedTime);
}

int CompareFileInfoByFavTime(const MediaFileInfo& a, const MediaFileInfo& b) {
    return Compare(b.VideoFavouritedTime, a.VideoFavouritedTime);
}

// Paths go by their bytes: a dictionary order would put the contents of "movies" between "Movies" and its own.
int CompareFileInfoByFileURL(const BaseFileInfo& a, const BaseFileInfo& b) {
    return a.PathOrUrl.compare(b.PathOrUrl);
}

int CompareFileInfoByFileURLwithSplit(const BaseFileInfo& a, const BaseFileInfo& b) {
    // The added '/' makes a folder sort as the prefix of its contents. By plain bytes "/a b" would
    // fall between "/a" and "/a/b", because a space is less than '/'; with it the order is "/a b",
    // "/a", "/a/b".
    return (a.PathOrUrl + '/').compare(b.PathOrUrl + '/');
}

int CompareFileInfoByFileName(const BaseFileInfo& a, const BaseFileInfo& b) {
    // Swapped as well, so the larger enum value comes first.
    if (a.NameType != b.NameType) return Compare(b.NameType, a.NameType);
    if (a.NameType == FileInfoNameType::Chinese)
        return utf8::Collate(a.ConvertedVideoFileName, b.ConvertedVideoFileName);
    // Numbers compare by value, which puts 2 before 10. Equal numbers fall through to the whole
    // name.
    if (a.NameType == FileInfoNameType::Number && a.StartNum != b.StartNum) return Compare(a.StartNum, b.StartNum);
    return utf8::Collate(a.FileName(), b.FileName());
}

int CompareChannelByType(const BaseFileInfo& a, const BaseFileInfo& b) {
    // Sort casts channels only to BaseFileInfo, so an entry of another class throws std::bad_cast
    // here, at its first comparison.
    return Compare(dynamic_cast<const ChannelItemInfo&>(a).Type, dynamic_cast<const ChannelItemInfo&>(b).Type);
}

void SortHardDriveAndSpecialFolder(RecordList& records) {
    const auto isDrive = [](const RecordPtr& record) { return record->Is<HardDriveFileInfo>(); };
    const auto takesPart = [&](const RecordPtr& record) {
        return isDrive(record) || record->Is<LocalSpecialDirectoryFileInfo>();
    };
    // Each pass handles one unbroken run of drives and special folders, and other records keep
    // their places. With S for special folders, D for drives and V for a video, S1 D1 S2 D2 V S3
    // D3 becomes D1 D2 S1 S2 V D3 S3.
    for (auto run = records.begin(); run != records.end();) {
        const auto runEnd = std::find_if_not(run, records.end(), takesPart);
        std::stable_partition(run, runEnd, isDrive);
        run = std::find_if(runEnd, records.end(), takesPart);
    }
}

void ShuffleList(RecordList& records) {
    // One generator for each thread, seeded at its first shuffle, so threads need no lock for it.
    thread_local std::mt19937 random(std::random_device{}());
    std::ranges::shuffle(records, random);
}

SplitRecords SplitDirectoryAndVideoFile(const RecordList& records) {
    SplitRecords split;
    // A record goes to the first kind it matches. DirectoryFileInfo is tested last, so that a
    // record which also matches a drive or special folder does not land among the plain folders.
    for (const RecordPtr& record : records) {
        if (!record) continue;
        if (record->Is<VideoFileInfo>()) {
            split.videos.push_back(record);
        } else if (record->Is<PictureFileInfo>()) {
            split.pictures.push_back(record);
        } else if (record->Is<HardDriveFileInfo>()) {
            split.drives.push_back(record);
        } else if (record->Is<LocalSpecialDirectoryFileInfo>()) {
            split.specialFolders.push_back(record);
        } else if (record->Is<DirectoryFileInfo>()) {
            split.folders.push_back(record);
        }
    }
    return split;
}

std::pair<RecordList, RecordList> SplitMedia(const RecordList& records) {
    SplitRecords split = SplitDirectoryAndVideoFile(records);
    return {std::move(split.videos), std::move(split.pictures)};
}

std::vector<std::string> GetHiddenRootInfo() {
    RecordList hidden =
        DataBaseManager::Singleton()->GetAllDirectoryByColumn(DBDirectoryTableColumn::HiddenFile, true, true);
    QuickSortByFileURLwithSplit(hidden);

    std::vector<std::string> roots;
    for (const RecordPtr& folder : hidden) {
        // Comparing with the last root is enough only because of the sort above, which puts a
        // folder directly before its contents. From "/a", "/a/b" and "/c" the roots are "/a" and
        // "/c".
        if (roots.empty() || !IsChildPath(roots.back(), folder->PathOrUrl)) roots.push_back(folder->PathOrUrl);
    }
    return roots;
}

int GetVideoRecognitionResult(const MediaFileInfo& media) {
    // The order of this list is the order of precedence, and -1 means no answer. With -1 from the
    // user and the meta info, a 4 from the multiple pictures wins over both later entries.
    for (const int layout : {media.UserSetType, media.RcgTypeMetaInfo, media.RcgTypeMultiplePic, media.RcgTypeFileName,
                             media.RcgTypeDefault}) {
        if (layout != -1) return layout;
    }
    return FlatLayout;
}

int GetMnnRecognitionResult(const VideoFileInfo& video) {
    return video.RcgTypeMnn;
}

bool JudgeRcgSame(const VideoFileInfo& a, const VideoFileInfo& b) {
    const auto findings = [](const VideoFileInfo& video) {
        // UserSetType and RcgTypeMnn take no part, so videos that differ only in those count as
        // the same.
        return std::array{video.RcgTypeDefault,     video.RcgTypeSinglePic, video.RcgTypeMultiplePic,
                          video.RcgTypeWidthHeight, video.RcgTypeFileName,  video.RcgTypeMetaInfo};
    };
    return findings(a) == findings(b);
}

ConstValue::TextureType SetCurTextureTypeByIndex(int layoutClass) {
    const int n = layoutClass;
    // Classes 0 to 8 are three directions of three angles: 5 gives angle value 0 and direction
    // value 1.
    if (n < 9) return {TextureCategory::Normal, TextureAngleType{(n + 1) % 3}, TextureDirection{n / 3}};
    if (n < 11) return {TextureCategory::Eac, TextureAngleType::Angle360, TextureDirection{n % 3}};
    // From 11 to 19 the directions repeat in threes, so 11, 14 and 17 decode alike. From 20 on the
    // result is a default TextureType.
    if (n < 20) return {TextureCategory::Fisheye, TextureAngleType::Angle180, TextureDirection{(n - 11) % 3}};
    return {};
}

}  // namespace RidizuZO::HelperScript
