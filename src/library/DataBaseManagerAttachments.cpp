// What is stored beside a video or picture: thumbnails, covers and tracks.

#include "library/DataBaseManager.h"

#include "library/tables/RecordQueries.h"

namespace RidizuZO {
namespace {

using ConstValue::CustomThumbnailTable;
using ConstValue::PictureThumbnailTable;
using ConstValue::VideoThumbnailTable;

// Subtitle and audio tracks share VideoTrackTable, and this text in the VideoTrackType column
// tells them apart. Saved rows carry the text, so with a changed spelling the tracks stored
// earlier would no longer be found.
constexpr std::string_view SubtitleTrack = "SubtitleTrack";
constexpr std::string_view AudioTrack = "AudioTrack";

// Table and column names are formatted into the statement because SQLite cannot bind identifiers;
// the key itself is bound. The names must therefore come from constants or be checked first, as
// SelectThumbnailByRowID does.
std::optional<ThumbnailData> SelectThumbnail(SQLiteWrapper& library, std::string_view table, std::string_view keyColumn,
                                             const SqlValue& key) {
    // Rows of the custom table are written without a type, so a literal stands in for the column.
    // Index 2 then exists for every table and the row reader below needs no second form.
    const std::string_view type = table == CustomThumbnailTable ? "'PNG'" : "ThumbnailType";
    std::optional<ThumbnailData> thumbnail;
    library.Read(fmt::format("SELECT Url, Thumbnail, {} FROM {} WHERE {} = ?", type, table, keyColumn), {key},
                 [&](const Row& row) {
                     thumbnail = {row.Get<std::string>(0), row.Get<std::vector<uint8_t>>(1), row.Get<ThumbnailType>(2)};
                 });
    // Still empty when no row matched, so a caller can tell a missing thumbnail from a stored one.
    return thumbnail;
}

bool InsertThumbnail(SQLiteWrapper& library, std::string_view table, std::string_view url, SqlValue::Bytes bytes,
                     ThumbnailType type) {
    // On a conflict SQLite's OR REPLACE deletes the old row and inserts a new one, so a rowid
    // noted earlier may no longer lead to this thumbnail.
    return library.ExecuteNoResultQuery(
        fmt::format("INSERT OR REPLACE INTO {} (Url, Thumbnail, ThumbnailType) VALUES (?, ?, ?)", table),
        {url, bytes, type});
}

// The query has no ORDER BY, so callers cannot count on the tracks coming back in the order they
// were added.
UrlList SelectTracks(SQLiteWrapper& library, std::string_view url, std::string_view type) {
    return library.ReadTexts("SELECT VideoTrack FROM VideoTrackTable WHERE Url = ? AND VideoTrackType = ?",
                             {url, type});
}

// Adds to what is stored: tracks saved earlier and absent from the list stay. One transaction
// covers the whole list, and OR IGNORE passes over a row that breaks a uniqueness rule instead of
// failing the rest.
void InsertTracks(SQLiteWrapper& library, std::string_view url, const UrlList& tracks, std::string_view type) {
    if (tracks.empty()) return;
    library.Write([&](Transaction& transaction) {
        for (const std::string& track : tracks) {
            transaction.Run("INSERT OR IGNORE INTO VideoTrackTable (Url, VideoTrack, VideoTrackType) VALUES (?, ?, ?)",
                            {url, track, type});
        }
    });
}

}  // namespace

// Does not fall back to the custom thumbnail; a caller that prefers that one asks
// GetVideoCustomThumbnail.
std::optional<ThumbnailData> DataBaseManager::GetVideoThumbnail(std::string_view url) {
    return SelectThumbnail(*_sqLiteWrapper, VideoThumbnailTable, "Url", url);
}

std::optional<ThumbnailData> DataBaseManager::GetPictureThumbnail(std::string_view url) {
    return SelectThumbnail(*_sqLiteWrapper, PictureThumbnailTable, "Url", url);
}

std::optional<ThumbnailData> DataBaseManager::GetVideoCustomThumbnail(std::string_view url) {
    return SelectThumbnail(*_sqLiteWrapper, CustomThumbnailTable, "Url", url);
}

std::optional<ThumbnailData> DataBaseManager::SelectThumbnailByRowID(std::string_view, std::string_view table,
                                                                     int64_t rowId) {
    // The table name comes from the caller and becomes part of the SQL text, so it has to pass
    // this test before SelectThumbnail formats it. An unknown name gives the same empty result as
    // a missing row.
    if (!IsThumbnailTable(table)) return {};
    return SelectThumbnail(*_sqLiteWrapper, table, "rowid", rowId);
}

bool DataBaseManager::GetVideoHasThumbnail(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, VideoThumbnailTable, url);
}

bool DataBaseManager::GetPictureHasThumbnail(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, PictureThumbnailTable, url);
}

bool DataBaseManager::GetVideoHasCustomThumbnail(std::string_view url) {
    return rows::HasRow(*_sqLiteWrapper, CustomThumbnailTable, url);
}

bool DataBaseManager::InsertOrReplaceVideoThumbnail(std::string_view url, SqlValue::Bytes bytes, ThumbnailType type) {
    return InsertThumbnail(*_sqLiteWrapper, VideoThumbnailTable, url, bytes, type);
}

bool DataBaseManager::InsertOrReplacePictureThumbnail(std::string_view url, SqlValue::Bytes bytes, ThumbnailType type) {
    return InsertThumbnail(*_sqLiteWrapper, PictureThumbnailTable, url, bytes, type);
}

// Has its own statement because InsertThumbnail also writes ThumbnailType; here the bytes must be
// PNG, since SelectThumbnail reports that type for each row of this table.
bool DataBaseManager::InsertOrReplaceCustomThumbnail(std::string_view url, SqlValue::Bytes png) {
    return _sqLiteWrapper->ExecuteNoResultQuery(
        "INSERT OR REPLACE INTO CustomThumbnailTable (Url, Thumbnail) VALUES (?, ?)", {url, png});
}

UrlList DataBaseManager::SelectVideoSubtitleTrack(std::string_view url) {
    return SelectTracks(*_sqLiteWrapper, url, SubtitleTrack);
}

UrlList DataBaseManager::SelectVideoAudioTrack(std::string_view url) {
    return SelectTracks(*_sqLiteWrapper, url, AudioTrack);
}

void DataBaseManager::InsertVideoSubtitleTrack(std::string_view url, const UrlList& subtitles) {
    InsertTracks(*_sqLiteWrapper, url, subtitles, SubtitleTrack);
}

void DataBaseManager::InsertVideoAudioTrack(std::string_view url, const UrlList& tracks) {
    InsertTracks(*_sqLiteWrapper, url, tracks, AudioTrack);
}

}  // namespace RidizuZO
