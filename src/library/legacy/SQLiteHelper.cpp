/*
 * Reads the databases of earlier versions through a read-only connection and returns their
 * contents as paths and records. The public readers go through ReadTable, which passes over a
 * missing table and leaves execution and error logging to Run. Old storage roots are translated on
 * the way, and videos whose files are no longer there are dropped.
 */
#include "library/legacy/SQLiteHelper.h"

#include "foundation/LogHelper.h"
#include "library/DatabaseUpdateHelper.h"
#include "media/records/LocalRecords.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

constexpr std::chrono::seconds Patience(5);
// Counted from zero, so this is the ninth column; it holds the text that ApplyAlbum parses as
// JSON.
constexpr int AlbumColumn = 8;
constexpr int FlatLayout = 2;

/// The 1.05 layout holds a path as a form-encoded address, with or without its scheme.
std::string PathOfAddress(std::string_view address) {
    constexpr std::string_view Scheme = "file://";
    std::string path = strings::FormDecode(address);
    if (path.starts_with(Scheme)) path.erase(0, Scheme.size());
    return DatabaseUpdateHelper::ChangeOldRootPath(path);
}

/// The 1.10 layout's columns from the third on, in their order.
void ReadSettings110(const Row& row, MediaFields& video) {
    int column = 2;
    // The fold over the comma operator runs from left to right, so the order of the arguments is
    // the order of the columns. Swapping two arguments would swap their values.
    const auto read = [&]<class... Field>(Field&... fields) { ((fields = row.Get<Field>(column++)), ...); };

    read(video.Duration, video.Width, video.Height, video.Framerate, video.AspectRatio, video.ScreenHeight,
         video.ScreenRotate, video.VRZoom, video.Monoscopic, video.ExchangeEye, video.Offset3D, video.FullScreenSBS,
         video.AudioTrack, video.SubtitleTrack, video.LastProgressTime);
    // The 15 fields above take columns 2 to 16, so this is column 17. It is read separately
    // because it may be NULL, which becomes FlatLayout.
    video.AutoRcgType = row.Get<std::optional<int>>(column++).value_or(FlatLayout);
    read(video.RcgPriority, video.UserSetType, video.VideoPlayedTime, video.VideoFavouritedTime);
}

}  // namespace

SQLiteHelper::SQLiteHelper(const std::filesystem::path& file) : _conn(file, Connection::Access::ReadOnly, Patience) {
    try {
        // SQLite does not read the file's content on opening, so this query brings damage to
        // light. Damage is only logged, and later reads then come back empty or partial; any other
        // error leaves the constructor and stops the import.
        _conn.Run("SELECT COUNT(*) FROM sqlite_master");
    } catch (const SqlError& error) {
        if (!error.IsDamage()) throw;
        LogHelper::Warning("DataBase Connect Failed, exception: {}", error.what());
    }
}

// A failed query also gives false, since Run logs the error and no row arrives.
bool SQLiteHelper::IsTableExist(std::string_view table) {
    bool exists = false;
    Run("IsTableExist", "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table},
        [&](const Row&) { exists = true; });
    return exists;
}

std::vector<std::string> SQLiteHelper::GetPathFromOldDB(std::string_view table) {
    std::vector<std::string> paths;
    ReadTable("GetPathFromOldDB", table, [&](const Row& row) {
        paths.push_back(DatabaseUpdateHelper::ChangeOldRootPath(row.Get<std::string>(0)));
    });
    return paths;
}

std::vector<OldDataBaseVideoInfo4Android> SQLiteHelper::GetVideoInfoFromOldDB4Android(std::string_view table) {
    std::vector<OldDataBaseVideoInfo4Android> videos;
    ReadTable("GetVideoInfoFromOldDB", table, [&](const Row& row) {
        std::string path = PathOfAddress(row.Get<std::string>(0));
        if (files::IsFile(path)) videos.push_back({std::move(path), row.Get<std::string>(AlbumColumn)});
    });
    return videos;
}

std::vector<VideoPtr> SQLiteHelper::GetVideoInfoFrom_110_DB(std::string_view table) {
    std::vector<VideoPtr> videos;
    ReadTable("GetVideoInfoFrom_110_DB", table, [&](const Row& row) {
        std::error_code error;
        const auto file = LocalEntry::Examine(DatabaseUpdateHelper::ChangeOldRootPath(row.Get<std::string>(0)), error);
        // The size must equal the stored one, so a different file now at the same path does not
        // inherit the old settings. A row that fails the test is skipped without a log entry.
        if (!file || file->kind != LocalEntry::Kind::File || file->size != row.Get<int64_t>(1)) return;
        videos.push_back(std::make_shared<LocalVideoFileInfo>(*file));
        ReadSettings110(row, *videos.back());
    });
    return videos;
}

// Rows delivered before an error stay with the caller, so a list can be partial. Only SqlError is
// caught here; other exceptions from the row reader pass through.
void SQLiteHelper::Run(std::string_view operation, const std::string& sql, const SqlValues& values,
                       const RowReader& read) {
    try {
        _conn.Run(sql, values, read);
    } catch (const SqlError& error) {
        LogHelper::Warning("{} query: {}, exception: {}", operation, sql, error.what());
    }
}

void SQLiteHelper::ReadTable(std::string_view operation, std::string_view table, const RowReader& read) {
    // A table name cannot be bound as a parameter, so it goes into the text and must come from the
    // Layout constants.
    if (IsTableExist(table)) Run(operation, fmt::format("SELECT * FROM {}", table), {}, read);
}

}  // namespace RidizuZO
