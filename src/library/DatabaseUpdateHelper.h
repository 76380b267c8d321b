#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace RidizuZO {

/// Copies what an earlier version's library holds into the current one, once for each installation: the local videos
/// with their settings, the hidden folders and the pinned ones. The old file is only ever read.
class DatabaseUpdateHelper {
public:
    DatabaseUpdateHelper();

    /// Any thread, once `DataBaseManager` is awake; it may take long. When it throws, the next start tries again.
    void ImportFromOldDB();

    /// Moves a path under the earlier versions' storage root to the current one, and leaves any other as it is.
    static std::string ChangeOldRootPath(std::string_view path);

private:
    std::filesystem::path _dataFolder;
};

}  // namespace RidizuZO
