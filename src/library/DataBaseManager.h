#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "foundation/SceneSingleton.h"
#include "library/TableNames.h"
#include "library/UpdateInfo.h"
#include "library/sqlite/SqlValue.h"
#include "media/records/ThumbnailData.h"

namespace RidizuZO {

class SQLiteWrapper;

using UrlList = std::vector<std::string>;

enum class ListingCommit { Now, Soon };

/// The one way into the media library, the SQLite file "DBTest" in the data folder. Waking opens and repairs it.
///
/// - Any thread may call any method. Statements run at once on the calling thread, and each call that writes is one
///   transaction. Nothing is cached: every read makes new records, private to the caller.
/// - A failure throws `SqlError`, except that a read of a list logs it and gives what it had read by then.
/// - A write that returns a flag tells whether it changed a row.
/// - `hasHidden` true includes what lies in hidden folders.
/// - "At" a folder means listed in it directly; "below" includes the folders inside it, at any depth. Letter case
///   counts in local and USB paths, and not below a network folder.
/// - Inserting a record whose address is stored already replaces its row, and thereby drops its memberships,
///   thumbnails and tracks.
class DataBaseManager final : public SceneSingleton<DataBaseManager> {
public:
    DataBaseManager();
    ~DataBaseManager() override;

    /// Where the library is. SQLite keeps two more files beside it, with "-wal" and "-shm" appended.
    static std::filesystem::path FilePath();

    // Videos and pictures: reading. Where both come in one list, the videos come first.

    /// Null when there is no row, or when its source has no class of record.
    VideoPtr GetVideoMeta(std::string_view url);
    PicturePtr GetPictureMeta(std::string_view url);
    /// The stored records among these addresses, by address, read many at a time.
    std::unordered_map<std::string, MediaPtr> GetMediaMeta(std::span<const std::string> urls, bool pictures);
    bool HasVideo(std::string_view url);
    bool HasPicture(std::string_view url);
    bool HasMedia(const MediaFileInfo& media);

    /// These four give local media only.
    RecordList GetAllMediaMeta(bool hasHidden);
    RecordList GetAllVideoMeta(bool hasHidden);
    RecordList GetAllPictureMeta(bool hasHidden);
    /// Videos for which the user chose a VR layout or, without a choice, any recogniser found one.
    RecordList GetVRVideo(bool hasHidden);

    RecordList GetAllLoaclAndRemoteMedia();
    RecordList GetAllMediaByColumnValue(DBMediaTableColumn column, const ColumnValue& value);
    /// With `FavoriteTime` or `VideoPlayedTime` and 0: the favourites, or what was played.
    RecordList GetAllMediaByColumnNotValue(DBMediaTableColumn column, const ColumnValue& value, bool hasHidden);

    /// The addresses of one source's files at a folder.
    UrlList GetVideoUrlByPath(std::string_view folder, VideoType source);
    UrlList GetPictureUrlByPath(std::string_view folder, VideoType source);

    /// Local and SMB videos of at most 4096 bytes. Once there are none, asking costs nothing until a write could have
    /// made one.
    UrlList GetInvalidSizeVideosUrl();

    // Videos and pictures: writing.

    void InsertVideoMeta(const VideoFileInfo& video);
    void InsertVideoMeta(std::span<const VideoPtr> videos);
    void InsertPictureMeta(const PictureFileInfo& picture);
    void InsertPictureMeta(std::span<const PicturePtr> pictures);

    /// One column of one row. `AspectRatio` takes the number of a `VideoRatio`.
    bool UpdateVideoMeta(std::string_view url, DBVideoTableColumn column, const ColumnValue& value);
    void UpdateVideoColumn(std::string_view url, DBVideoTableColumn column, const ColumnValue& value);
    bool UpdatePictureMeta(std::string_view url, DBPictureTableColumn column, const ColumnValue& value);
    bool UpdateMediaMeta(const MediaFileInfo& media, DBMediaTableColumn column, const ColumnValue& value);

    /// What probing found: duration, size in pixels, frame rate and rotation.
    void UpdateVideoMetaByMediaTool(const VideoFileInfo& video);
    /// `FullScreenSBS`, the user's layout class and those of all recognisers.
    void UpdateVideoPredict(const VideoFileInfo& video);
    /// The same without `FullScreenSBS`.
    void UpdateMediaPredict(const MediaFileInfo& media);
    void UpdateVideoFileNamePredict(const VideoFileInfo& video);
    /// What probing and recognition find, with `FileSize` and `VideoNotWork`.
    bool UpdatePictureMeta(const PictureFileInfo& picture);

    /// Writes just these columns, by their names in the table, from the record. A job that ran for long uses this, so
    /// as not to undo what the user changed meanwhile: `UpdateMediaColumns(*video, {"RcgTypeDefault"})`.
    bool UpdateMediaColumns(const MediaFileInfo& media, const std::vector<std::string_view>& columns);

    /// With their thumbnails, covers, tracks and memberships.
    void DeleteVideo(std::string_view url);
    void DeleteVideo(const UrlList& urls);
    void DeletePicture(std::string_view url);
    void DeletePicture(const UrlList& urls);
    /// Ends the listing of these files at the folder. A file that no folder lists any more loses its row.
    void DeleteVideoAt(std::string_view folder, const UrlList& urls);
    void DeletePictureAt(std::string_view folder, const UrlList& urls);

    // Folders. A local folder that is no longer on the disk yields no record.

    DirectoryPtr GetDirectory(std::string_view url);
    /// The stored folders among these addresses, by address, read many at a time.
    std::unordered_map<std::string, DirectoryPtr> GetDirectories(std::span<const std::string> urls);
    /// Whether the library holds no folder, video or picture below this local folder, so that reading what it holds
    /// there can only find nothing. False when that cannot be read.
    bool HoldsNothingBelow(std::string_view folder);
    bool HasDirectory(std::string_view url);
    /// The folders, then the videos, then the pictures at a folder.
    RecordList GetFileByPath(std::string_view folder, bool hasHidden);
    RecordList GetDirectoryByPath(std::string_view folder, bool hasHidden);
    UrlList GetDirectoryUrlByPath(std::string_view folder, FileFolderType source);
    RecordList GetAllDirectoryByColumn(DBDirectoryTableColumn column, const ColumnValue& value, bool hasHidden);
    RecordList GetAllDirectoryByStringColumn(DBDirectoryTableColumn column, std::string_view text, bool hasHidden);
    /// Empty, or 0, when there is no such row or value.
    std::string GetDirectoryStringColumn(std::string_view url, DBDirectoryTableColumn column);
    int GetUIPos(std::string_view url);

    void InsertDirectory(const DirectoryFileInfo& folder);
    void InsertDirectory(std::span<const DirectoryPtr> folders);
    /// Keeps the row's pinned name, path map and item id.
    bool UpdateDirectory(const DirectoryFileInfo& folder);
    void UpdateDirectoryColumn(std::string_view url, DBDirectoryTableColumn column, const ColumnValue& value);
    void UpdateDirectoryStringColumn(std::string_view url, DBDirectoryTableColumn column, std::string_view text);

    /// The folder's own row only.
    void DeleteDirectory(std::string_view url);
    void DeleteDirectory(const UrlList& urls);
    /// Each folder, and every folder, video and picture whose address lies below it.
    void DeleteDirAndChildFile(const UrlList& folders);

    // Everything below a folder, which leaves the folder's own row alone.

    void UpdateDirColumnValue(std::string_view folder, DBDirectoryTableColumn column, const ColumnValue& value);
    void UpdateVideoColumnValue(std::string_view folder, DBVideoTableColumn column, const ColumnValue& value);
    void UpdatePictureColumnValue(std::string_view folder, DBPictureTableColumn column, const ColumnValue& value);

    /// Marks the folder itself and everything below it, all at once.
    void SetTreeHidden(std::string_view folder, bool hidden);

    // Membership: which folders list a record. The record's own row must be stored first.

    /// Lists each folder, video and picture in its `Location`. Drives, special folders and the rest are passed over.
    bool InsertFileLocation(const RecordList& records);
    /// What a scan found in one folder: the new rows, then the folder's whole listing, in one transaction. `Soon`
    /// lets its commit wait a moment, to be shared with the listings that follow (see `SQLiteWrapper::WriteSoon`).
    void InsertListing(std::span<const DirectoryPtr> folders, std::span<const VideoPtr> videos,
                       std::span<const PicturePtr> pictures, const RecordList& listing,
                       ListingCommit commit = ListingCommit::Now);
    /// The same, for a listing that its folder view takes whole: the changes of its new rows and of its membership
    /// rows are not reported, since the view already holds those records and no other list takes them. A row that was
    /// stored before and is written again, as it changed, is reported, for the lists that show it.
    void InsertShownListing(std::span<const DirectoryPtr> folders, std::span<const VideoPtr> videos,
                            std::span<const PicturePtr> pictures, const RecordList& listing);
    /// Stores at once the listings whose commit waits.
    void CommitListings();
    bool InsertVideoLocation(const VideoFileInfo& video);
    bool InsertPictureLocation(const PictureFileInfo& picture);
    bool InsertDirectoryLocation(const DirectoryFileInfo& folder);
    /// These end the memberships below a folder and keep the records.
    void DeleteVideoRelatedLocation(std::string_view folder);
    void DeleteDirRelatedLocation(std::string_view folder);

    // Thumbnails, covers (always PNG, and for videos only) and tracks. Storing one throws when the record has no row.

    std::optional<ThumbnailData> GetVideoThumbnail(std::string_view url);
    std::optional<ThumbnailData> GetPictureThumbnail(std::string_view url);
    std::optional<ThumbnailData> GetVideoCustomThumbnail(std::string_view url);
    bool GetVideoHasThumbnail(std::string_view url);
    bool GetPictureHasThumbnail(std::string_view url);
    bool GetVideoHasCustomThumbnail(std::string_view url);
    bool InsertOrReplaceVideoThumbnail(std::string_view url, SqlValue::Bytes bytes, ThumbnailType type);
    bool InsertOrReplacePictureThumbnail(std::string_view url, SqlValue::Bytes bytes, ThumbnailType type);
    bool InsertOrReplaceCustomThumbnail(std::string_view url, SqlValue::Bytes png);

    /// The addresses of a video's separate subtitle or sound files.
    UrlList SelectVideoSubtitleTrack(std::string_view url);
    UrlList SelectVideoAudioTrack(std::string_view url);
    void InsertVideoSubtitleTrack(std::string_view url, const UrlList& subtitles);
    void InsertVideoAudioTrack(std::string_view url, const UrlList& tracks);

    // Search history, usage counters and tallies.

    bool InsertSearchStr(std::string_view text);
    bool DeleteSearchStr(std::string_view text);
    /// The newest searches that start with `typed`, in any case of its ASCII letters.
    std::vector<std::string> GetRelatedSearchHistory(std::string_view typed, int count);

    std::map<std::string, std::string> GetAllUserStatMessage();
    /// The value is a text or a number. The plain insert throws when the name is taken.
    bool InsertOrReplaceUserStatMessage(std::string_view name, const SqlValue& value);
    bool InsertUserStatMessage(std::string_view name, const SqlValue& value);
    bool AppendUserStatMessage(std::string_view name, int increment);

    int64_t GetFavoriteVideoNum();
    int64_t GetFavoritePictureNum();
    int64_t GetHistoryVideoNum();
    int64_t GetHistoryPictureNum();
    /// How often the user chose another layout than the classifier.
    int64_t GetVideoPredictErrorsNum();
    int64_t GetPicturePredictErrorsNum();

    // Saved servers. Types and states are the texts in `DeviceTable`. Passwords are sealed with the key store on their
    // way in and unsealed on their way out. A row of an unknown type yields no record.

    struct Credential {
        OptionalText Username;
        OptionalText Password;
    };

    /// Notes that a server was seen just now. A known one keeps its credentials.
    bool AddOrUpdateDevice(std::string_view deviceId, const OptionalText& name, std::string_view type,
                           const OptionalText& description = {}, const OptionalText& manufacturer = {},
                           const OptionalText& iconUrl = {});
    bool UpdateDeviceStatus(std::string_view deviceId, std::string_view status);
    bool UpdateAllDeviceStatus(std::string_view status);
    /// Of the PCs that were added by hand.
    bool UpdateAllQuillcastDeviceStatus(std::string_view status);
    /// Credentials that are not to be kept for ever last until the next start.
    bool SetDialectAndCredential(std::string_view deviceId, int dialect, const OptionalText& username,
                                 const OptionalText& password, bool saveForever);
    bool ClearCredential(std::string_view deviceId);
    void DeleteDevice(std::string_view deviceId);
    /// Forgets our own PC server where it was saved as a DLNA server.
    bool DeleteOriginDlnaQuillcast();
    /// The user has entered this media server or share, so that it is kept when it goes and after the run.
    bool MarkDeviceOpened(std::string_view deviceId);
    /// Forgets a media server or share that a search found, that the user never entered and that keeps no login.
    /// True when it went.
    bool DeleteUnopenedDevice(std::string_view deviceId);

    DevicePtr GetDeviceWithDeviceID(std::string_view deviceId);
    DevicePtr GetDeviceWithRowID(int64_t rowId);
    /// The WebDAV server with the same scheme, host and port whose path is the longest that `url` lies in.
    DevicePtr GetDeviceWithWebDavUrl(std::string_view url);
    RecordList GetDevicesByType(std::string_view type);
    RecordList GetDevicesWithStatus(std::string_view status);
    int GetDeviceNumByType(std::string_view type);
    bool IsDeviceOnline(std::string_view deviceId);
    bool IsCustomSmbDevice(std::string_view deviceId);
    bool IsCustomQuillcastDevice(std::string_view deviceId);
    Credential GetCredential(std::string_view deviceId);
    OptionalText SelectManufacturer(std::string_view deviceId);
    std::map<std::string, std::string> GetSmbDeviceIDsAndUsernames();
    std::map<std::string, std::string> GetWebDavDeviceIDsAndUsernames();
    /// Every saved user name and password, for the log to mask.
    std::set<std::string> GetAllNetworkKeyWords();

    // Following changes.

    /// Replaces the one subscriber. It hears of each changed row after the change is committed, in the order of the
    /// commits, on one of the threads that write, one call at a time and with no lock held. It should only take note.
    /// When this returns, the former subscriber is no longer being called on another thread.
    void RegisterUpdateHookCallback(std::function<void(const UpdateInfo&)> callback);

    /// The record that a row of a record or membership table stands for, the latter with its `Location`. Null for other
    /// tables, and when the row has gone since.
    RecordPtr SelectInfoByRowID(std::string_view database, std::string_view table, int64_t rowId);
    /// The same for many rows of one table, many to a statement, by rowid: a row that has gone is left out. Nothing for
    /// a table of no records.
    std::optional<std::unordered_map<int64_t, RecordPtr>> SelectInfosByRowIDs(std::string_view table,
                                                                              std::span<const int64_t> rowIds);
    std::optional<ThumbnailData> SelectThumbnailByRowID(std::string_view database, std::string_view table,
                                                        int64_t rowId);
    /// Makes the reads that `reads` makes on this thread see the library as it was at the first of them, which is
    /// cheaper for many than each on its own while others write. It must not write.
    void ReadAsOne(const std::function<void()>& reads);
    /// Whether changes that have been stored are still on their way to the one who registered for them.
    bool IsReportingChanges();

    // Maintenance.

    void ClearTable(DataBaseTableType table);
    /// Gives unused space back, so that the file's size is the library's true size.
    void VACUUM();
    /// Deletes the videos that earlier versions stored under their storage root.
    void DeleteOldUrl();

private:
    void SingletonAwake() override;
    void ManageDeviceTable();

    /// Call after a write that could have made a video of an invalid size.
    void NoteVideoSizeChanged() { _mayHoldInvalidSizes = true; }
    /// The same after storing these videos.
    void NoteVideoSizes(std::span<const VideoPtr> videos);

    std::unique_ptr<SQLiteWrapper> _sqLiteWrapper;  // Set on waking and never replaced.
    std::atomic<bool> _mayHoldInvalidSizes = true;
};

}  // namespace RidizuZO
