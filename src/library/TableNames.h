/*
 * Holds the table names of the library and the texts stored in the device table as shared
 * compile-time constants. Code that builds SQL or compares a table's name takes them from here,
 * and IsThumbnailTable sorts the thumbnail tables from the others. The values are part of the
 * stored data, so changing one cuts the code off from existing databases.
 */
#pragma once

#include <string_view>

namespace RidizuZO::ConstValue {

inline constexpr std::string_view DataBaseName = "DBTest";

// Some statements spell table names out instead of using these constants, such as the one in
// GetInvalidSizeVideosUrl, so a rename has to cover those as well.
inline constexpr std::string_view VideoTableName = "VideosDataTable";
inline constexpr std::string_view PictureTableName = "PicturesDataTable";
inline constexpr std::string_view DirectoryTableName = "DirectoryDataTable";
inline constexpr std::string_view VideoThumbnailTable = "VideoThumbnailTable";
inline constexpr std::string_view PictureThumbnailTable = "PictureThumbnailTable";
inline constexpr std::string_view CustomThumbnailTable = "CustomThumbnailTable";
inline constexpr std::string_view VideoLocationTable = "VideoLocationTable";
inline constexpr std::string_view PictureLocationTable = "PictureLocationTable";
inline constexpr std::string_view DirectoryLocationTable = "DirectoryLocationTable";
inline constexpr std::string_view VideoTrackTable = "VideoTrackTable";
inline constexpr std::string_view SearchHistoryTable = "SearchHistoryTable";
inline constexpr std::string_view UserStatTable = "UserStatTable";

}  // namespace RidizuZO::ConstValue

namespace RidizuZO {

// The comparison is exact and case-sensitive. A new thumbnail table must be added here to be
// recognised.
constexpr bool IsThumbnailTable(std::string_view table) {
    using namespace ConstValue;
    return table == VideoThumbnailTable || table == PictureThumbnailTable || table == CustomThumbnailTable;
}

}  // namespace RidizuZO

/// The table of saved servers, and the texts that its `Status` and `DeviceType` columns hold.
namespace RidizuZO::DeviceTable {

inline constexpr std::string_view DeviceTableName = "DeviceTable";

// Rows hold these exact texts, and ImportCredentialsFile writes 'Offline' and 'SMB' as literals in
// its SQL.
inline constexpr std::string_view Status_Online = "Online";
inline constexpr std::string_view Status_Offline = "Offline";

inline constexpr std::string_view DeviceType_SMB = "SMB";
inline constexpr std::string_view DeviceType_SMB_User_Customized = "SMB_User_Customized";
inline constexpr std::string_view DeviceType_DLNA = "DLNA";
inline constexpr std::string_view DeviceType_WebDav = "WebDav";
inline constexpr std::string_view DeviceType_Quillcast = "Quillcast";
inline constexpr std::string_view DeviceType_Quillcast_User_Customized = "Quillcast_User_Customized";

}  // namespace RidizuZO::DeviceTable
