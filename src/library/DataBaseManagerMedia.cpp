// Videos and pictures.

#include "library/DataBaseManager.h"

#include <fmt/ranges.h>

#include "foundation/ConstValue.h"
#include "library/tables/RecordQueries.h"
#include "library/tables/Schema.h"
#include "media/records/MediaFileInfo.h"

namespace RidizuZO {
namespace {

using rows::Pictures;
using rows::Videos;
using schema::GetColumnName;
using Columns = std::vector<std::string_view>;

// The limit itself counts as invalid: a size of 4096 matches and 4097 does not.
constexpr int64_t LargestInvalidSize = 4096;
// The text is the whole condition of some queries and the tail of another. It is a plain literal
// so that it can be appended to the std::string that IsVR returns.
constexpr auto IsLocal = "VideoType = 'Local'";

// These columns are written together by UpdateVideoMetaByMediaTool, and UpdatePictureMeta includes
// them for pictures.
const Columns ProbeColumns{"Duration", "Width", "Height", "Framerate", "ScreenRotate"};
// The list serves two ends: IsVR tests each of these columns, and the predict updates write them.
// A column added here therefore changes what GetVRVideo finds as well as what is stored.
const Columns RecogniserColumns{"RcgTypeDefault",     "RcgTypeSinglePic", "RcgTypeMultiplePic",
                                "RcgTypeWidthHeight", "RcgTypeFileName",  "RcgTypeMetaInfo"};

// The first list is taken by value, so a chain of sums extends a copy and leaves the named
// constants as they are. Order is kept and duplicates are not removed.
Columns operator+(Columns first, const Columns& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Builds the SQL condition in which the user's choice outranks recognition. A UserSetType in the
// class list is enough by itself, and the recogniser columns count only while UserSetType is -1.
// Were the classes 3 and 4, a row with UserSetType 0 and RcgTypeDefault 3 would not match, but
// with UserSetType -1 it would.
std::string IsVR() {
    const std::string classes = fmt::format("({})", fmt::join(ConstValue::VRRcgType, ", "));
    std::vector<std::string> recognised;
    for (const std::string_view column : RecogniserColumns) {
        recognised.push_back(fmt::format("{} IN {}", column, classes));
    }
    // The outer parentheses matter because GetVRVideo appends an AND, which binds tighter than OR.
    // Without them the local restriction would apply to the second alternative alone.
    return fmt::format("(UserSetType IN {} OR (UserSetType = -1 AND ({})))", classes, fmt::join(recognised, " OR "));
}

/// Ends each file's listing at the folder, and gives those that no folder lists any more.
UrlList EndListings(SQLiteWrapper& library, const rows::RecordTable& table, std::string_view folder,
                    const UrlList& urls) {
    // All deletions share one transaction, and the counting below starts after it, so the counts
    // no longer include the listings ended here.
    library.Write([&](Transaction& transaction) {
        for (const std::string& url : urls) {
            transaction.Run(fmt::format("DELETE FROM {} WHERE Url = ? AND Location = ?", table.locationTable),
                            {url, folder});
        }
    });
    UrlList unlisted;
    const std::string count = fmt::format("SELECT COUNT(*) FROM {} WHERE Url = ?", table.locationTable);
    for (const std::string& url : urls) {
        // A file listed in folders A and B still has one row after its listing at A ends, so it is
        // left out. A file that had no listing to begin with counts zero and is returned too.
        if (library.ReadValue<int64_t>(count, {url}) == 0) unlisted.push_back(url);
    }
    return unlisted;
}

// States in C++ the same condition as the query in GetInvalidSizeVideosUrl. The two must change
// together, or an insert could add a matching row without raising the flag that lets the query
// run.
bool HasInvalidSize(const VideoFileInfo& video) {
    return video.FileSize <= LargestInvalidSize &&
           (video.VideoType == VideoType::Local || video.VideoType == VideoType::SMB);
}

// Names the columns that the invalid-size condition reads. If that condition comes to use another
// column, it belongs here too, or updates of it will not trigger a new search.
bool DecidesInvalidSize(std::string_view column) {
    return column == "FileSize" || column == "VideoType";
}

}  // namespace

VideoPtr DataBaseManager::GetVideoMeta(std::string_view url) {
    return RecordCast<VideoFileInfo>(rows::SelectOne(*_sqLiteWrapper, Videos(), "Url = ?", {url}));
}

PicturePtr DataBaseManager::GetPictureMeta(std::string_view url) {
    return RecordCast<PictureFileInfo>(rows::SelectOne(*_sqLiteWrapper, Pictures(), "Url = ?", {url}));
}

// The result is keyed by each record's own PathOrUrl. A URL without a record has no entry, so
// callers must look entries up rather than rely on the map having as many as they asked for.
std::unordered_map<std::string, MediaPtr> DataBaseManager::GetMediaMeta(std::span<const std::string> urls,
                                                                        bool pictures) {
    std::unordered_map<std::string, MediaPtr> found;
    for (const RecordPtr& record : rows::SelectByUrls(*_sqLiteWrapper, pictures ? Pictures() : Videos(), urls)) {
        // std::move is only a cast here, so media still points to its record when PathOrUrl is
        // read for the key. If two records share a URL, emplace keeps the first.
        if (auto media = RecordCast<MediaFileInfo>(record)) found.emplace(media->PathOrUrl, std::move(media));
    }
    return found;
}

bool DataBaseManager::HasVideo(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, Videos().name, url);
}

bool DataBaseManager::HasPicture(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, Pictures().name, url);
}

// The table follows from the record's type, so a URL stored only as a video is not found through a
// picture record.
bool DataBaseManager::HasMedia(const MediaFileInfo& media) {
    return rows::HasRow(*_sqLiteWrapper, rows::TableOf(media).name, media.PathOrUrl);
}

RecordList DataBaseManager::GetAllMediaMeta(bool hasHidden) {
    return rows::Select(*_sqLiteWrapper, {{&Videos(), &Pictures()}, IsLocal, {}, hasHidden});
}

RecordList DataBaseManager::GetAllVideoMeta(bool hasHidden) {
    return rows::Select(*_sqLiteWrapper, {{&Videos()}, IsLocal, {}, hasHidden});
}

RecordList DataBaseManager::GetAllPictureMeta(bool hasHidden) {
    return rows::Select(*_sqLiteWrapper, {{&Pictures()}, IsLocal, {}, hasHidden});
}

RecordList DataBaseManager::GetVRVideo(bool hasHidden) {
    // IsVR brings its own parentheses, so the local restriction applies to user-set and recognised
    // rows alike.
    return rows::Select(*_sqLiteWrapper, {{&Videos()}, IsVR() + " AND " + IsLocal, {}, hasHidden});
}

// With no condition given, rows of every VideoType qualify, unlike in the listings above that add
// IsLocal.
RecordList DataBaseManager::GetAllLoaclAndRemoteMedia() {
    return rows::Select(*_sqLiteWrapper, {{&Videos(), &Pictures()}});
}

// Only the column name becomes part of the SQL text, while the value is bound. Neither = nor != is
// true for NULL in SQL, so a row with NULL in this column is found neither here nor by
// GetAllMediaByColumnNotValue.
RecordList DataBaseManager::GetAllMediaByColumnValue(DBMediaTableColumn column, const ColumnValue& value) {
    return rows::Select(*_sqLiteWrapper, {{&Videos(), &Pictures()}, GetColumnName(column) + " = ?", {value}});
}

RecordList DataBaseManager::GetAllMediaByColumnNotValue(DBMediaTableColumn column, const ColumnValue& value,
                                                        bool hasHidden) {
    return rows::Select(*_sqLiteWrapper,
                        {{&Videos(), &Pictures()}, GetColumnName(column) + " != ?", {value}, hasHidden});
}

UrlList DataBaseManager::GetVideoUrlByPath(std::string_view folder, VideoType source) {
    return rows::SelectUrlsAt(*_sqLiteWrapper, Videos(), folder, "VideoType", source);
}

UrlList DataBaseManager::GetPictureUrlByPath(std::string_view folder, VideoType source) {
    return rows::SelectUrlsAt(*_sqLiteWrapper, Pictures(), folder, "VideoType", source);
}

// A flag spares the query while nothing has been noted that could produce a match. An empty list
// therefore means either that the flag was down or that the read found nothing.
UrlList DataBaseManager::GetInvalidSizeVideosUrl() {
    // Cleared before the read and set after each write, so a row that this read misses makes the next one happen.
    if (!_mayHoldInvalidSizes.exchange(false)) return {};

    UrlList urls;
    // The condition repeats HasInvalidSize in SQL. The list may be partial when the read does not
    // complete, which is why the outcome is kept.
    const bool isComplete =
        _sqLiteWrapper->TryRead("SELECT Url FROM VideosDataTable WHERE FileSize <= ? AND VideoType IN ('Local', 'SMB')",
                                {LargestInvalidSize}, [&](const Row& row) { urls.push_back(row.Get<std::string>(0)); });
    // Matching rows remain until something corrects or deletes them, so the flag goes up again
    // after a hit. If two rows are found and then deleted, the next call reads, finds none and
    // leaves the flag down, and the call after that skips the query.
    if (!isComplete || !urls.empty()) _mayHoldInvalidSizes = true;
    return urls;
}

void DataBaseManager::InsertVideoMeta(const VideoFileInfo& video) {
    _sqLiteWrapper->ExecuteNoResultQuery(Videos().insert, rows::ValuesOf(video));
    // The flag is raised after the row is written. Raised earlier, it could be cleared by a read
    // that runs before the row exists, and the row would then go unnoticed.
    if (HasInvalidSize(video)) NoteVideoSizeChanged();
}

void DataBaseManager::InsertVideoMeta(std::span<const VideoPtr> videos) {
    rows::InsertAll(*_sqLiteWrapper, Videos(), videos);
    NoteVideoSizes(videos);
}

// One matching video is enough to raise the flag, and an empty span leaves it alone. The pointers
// are dereferenced unchecked, so none may be null.
void DataBaseManager::NoteVideoSizes(std::span<const VideoPtr> videos) {
    if (std::ranges::any_of(videos, [](const VideoPtr& video) { return HasInvalidSize(*video); })) {
        NoteVideoSizeChanged();
    }
}

void DataBaseManager::InsertPictureMeta(const PictureFileInfo& picture) {
    _sqLiteWrapper->ExecuteNoResultQuery(Pictures().insert, rows::ValuesOf(picture));
}

void DataBaseManager::InsertPictureMeta(std::span<const PicturePtr> pictures) {
    rows::InsertAll(*_sqLiteWrapper, Pictures(), pictures);
}

bool DataBaseManager::UpdateVideoMeta(std::string_view url, DBVideoTableColumn column, const ColumnValue& value) {
    const std::string name = GetColumnName(column);
    const bool changed = rows::UpdateColumn(*_sqLiteWrapper, Videos(), url, name, value);
    // The new value is not examined. Setting a large size raises the flag as well, which costs at
    // most one extra read.
    if (DecidesInvalidSize(name)) NoteVideoSizeChanged();
    return changed;
}

// For callers that have no use for the result; the flag handling of UpdateVideoMeta still applies.
void DataBaseManager::UpdateVideoColumn(std::string_view url, DBVideoTableColumn column, const ColumnValue& value) {
    UpdateVideoMeta(url, column, value);
}

bool DataBaseManager::UpdatePictureMeta(std::string_view url, DBPictureTableColumn column, const ColumnValue& value) {
    return rows::UpdateColumn(*_sqLiteWrapper, Pictures(), url, GetColumnName(column), value);
}

// The casts carry over the number and not the name. Each DBMediaTableColumn must therefore have
// the same numeric value as its counterpart in both the video and the picture enumeration, or a
// different column would be written.
bool DataBaseManager::UpdateMediaMeta(const MediaFileInfo& media, DBMediaTableColumn column, const ColumnValue& value) {
    return media.Is<VideoFileInfo>()
               ? UpdateVideoMeta(media.PathOrUrl, static_cast<DBVideoTableColumn>(column), value)
               : UpdatePictureMeta(media.PathOrUrl, static_cast<DBPictureTableColumn>(column), value);
}

void DataBaseManager::UpdateVideoColumnValue(std::string_view folder, DBVideoTableColumn column,
                                             const ColumnValue& value) {
    const std::string name = GetColumnName(column);
    _sqLiteWrapper->Write(
        [&](Transaction& transaction) { rows::UpdateColumnBelow(transaction, Videos(), folder, name, value); });
    // This runs once Write has returned, for the same reason as after an insert. A single call may
    // have changed many rows, but one flag covers them all.
    if (DecidesInvalidSize(name)) NoteVideoSizeChanged();
}

void DataBaseManager::UpdatePictureColumnValue(std::string_view folder, DBPictureTableColumn column,
                                               const ColumnValue& value) {
    _sqLiteWrapper->Write([&](Transaction& transaction) {
        rows::UpdateColumnBelow(transaction, Pictures(), folder, GetColumnName(column), value);
    });
}

// Writes the named columns from the values that the record holds now, so the caller must have set
// those fields first. Columns outside the list are not part of the statement.
bool DataBaseManager::UpdateMediaColumns(const MediaFileInfo& media, const Columns& columns) {
    // An UPDATE needs at least one assignment, so an empty list ends here and is reported as no
    // change.
    if (columns.empty()) return false;
    const auto [sql, values] = rows::UpdateOf(media, columns);
    const bool changed = _sqLiteWrapper->ExecuteNoResultQuery(sql, values);
    // Pictures are exempt because the invalid-size query reads the video table only.
    if (media.Is<VideoFileInfo>() && std::ranges::any_of(columns, DecidesInvalidSize)) NoteVideoSizeChanged();
    return changed;
}

void DataBaseManager::UpdateVideoMetaByMediaTool(const VideoFileInfo& video) {
    UpdateMediaColumns(video, ProbeColumns);
}

void DataBaseManager::UpdateVideoPredict(const VideoFileInfo& video) {
    // FullScreenSBS is what this list has beyond the one in UpdateMediaPredict.
    UpdateMediaColumns(video, Columns{"FullScreenSBS", "UserSetType"} + RecogniserColumns);
}

void DataBaseManager::UpdateMediaPredict(const MediaFileInfo& media) {
    UpdateMediaColumns(media, Columns{"UserSetType"} + RecogniserColumns);
}

void DataBaseManager::UpdateVideoFileNamePredict(const VideoFileInfo& video) {
    UpdateMediaColumns(video, {"RcgTypeFileName"});
}

// Writes 15 columns in one statement: the 4 named here, the 5 probe columns and the 6 recogniser
// columns.
bool DataBaseManager::UpdatePictureMeta(const PictureFileInfo& picture) {
    const Columns others{"FileSize", "VideoNotWork", "FullScreenSBS", "UserSetType"};
    return UpdateMediaColumns(picture, others + ProbeColumns + RecogniserColumns);
}

void DataBaseManager::DeleteVideo(std::string_view url) {
    // Building a UrlList selects the list overload. Passing the text on as it came would call this
    // same function again without end.
    DeleteVideo(UrlList{std::string(url)});
}

void DataBaseManager::DeleteVideo(const UrlList& urls) {
    rows::DeleteAll(*_sqLiteWrapper, Videos(), urls);
}

// The argument is evaluated first, so the listings at this folder end before any record is
// deleted. Only URLs that no folder lists any longer are passed on; a video that is also listed
// elsewhere keeps its record.
void DataBaseManager::DeleteVideoAt(std::string_view folder, const UrlList& urls) {
    DeleteVideo(EndListings(*_sqLiteWrapper, Videos(), folder, urls));
}

// Works as DeleteVideoAt does, with the picture table and its location table.
void DataBaseManager::DeletePictureAt(std::string_view folder, const UrlList& urls) {
    DeletePicture(EndListings(*_sqLiteWrapper, Pictures(), folder, urls));
}

void DataBaseManager::DeletePicture(std::string_view url) {
    DeletePicture(UrlList{std::string(url)});
}

void DataBaseManager::DeletePicture(const UrlList& urls) {
    rows::DeleteAll(*_sqLiteWrapper, Pictures(), urls);
}

}  // namespace RidizuZO
