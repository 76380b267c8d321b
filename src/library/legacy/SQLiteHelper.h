#pragma once

#include "library/sqlite/Connection.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// A video of the 1.05 layout.
struct OldDataBaseVideoInfo4Android {
    std::string PathOrUrl;
    std::string Album;  ///< Its picture settings, as a JSON object.
};

/// Reads the library of an earlier version, for one thread. It never writes, moves or deletes the file.
///
/// Paths come back under the current storage root. A missing table reads as empty, and a failure while reading is
/// logged and gives the rows before it.
class SQLiteHelper {
public:
    /// Throws `SqlError` when the file is locked or unreadable, which may pass. A damaged one reads as having no
    /// tables.
    explicit SQLiteHelper(const std::filesystem::path& file);

    bool IsTableExist(std::string_view table);

    /// The first column of each row.
    std::vector<std::string> GetPathFromOldDB(std::string_view table);

    /// Only those whose file still exists.
    std::vector<OldDataBaseVideoInfo4Android> GetVideoInfoFromOldDB4Android(std::string_view table);

    /// Only those whose file still exists and has the size that was stored.
    std::vector<VideoPtr> GetVideoInfoFrom_110_DB(std::string_view table);

private:
    void Run(std::string_view operation, const std::string& sql, const SqlValues& values, const RowReader& read);
    void ReadTable(std::string_view operation, std::string_view table, const RowReader& read);

    Connection _conn;
};

}  // namespace RidizuZO
