#pragma once

#include <string_view>

#include "platform/core/EnumNames.h"

namespace RidizuZO {

NAMED_ENUM(DatabaseVersion, Version105, Version110);

/// What earlier versions called their files and tables.
namespace DataBaseConst {

struct Layout {
    DatabaseVersion version;
    std::string_view fileName;
    std::string_view videoTable;
    std::string_view hiddenTable;    ///< Its first column is a folder's path.
    std::string_view shortCutTable;  ///< Likewise.
};

inline constexpr Layout Layout105{DatabaseVersion::Version105, "db_zorvix_105", "media_table", "hidden_table",
                                  "shortcut_table"};
inline constexpr Layout Layout110{DatabaseVersion::Version110, "db_zorvix.s3db", "AllVideosDataTable",
                                  "HiddenFileDataTable", "ShortCutDataTable"};

/// The two names under which they knew the shared storage.
inline constexpr std::string_view OldStorageRoot = "/storage/emulated/0";
inline constexpr std::string_view OldStorageAlias = "/sdcard";

}  // namespace DataBaseConst
}  // namespace RidizuZO
