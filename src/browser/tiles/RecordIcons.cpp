/*
 * Chooses icons for records by their runtime type. What fills a tile without a thumbnail, where a
 * video or picture comes from, and which server holds a folder are three separate questions, each
 * answered by a chain of type tests. The first match returns, so a specific kind has to be asked
 * before a general one that could also match. Makers of DLNA servers go through one name table,
 * whether the name comes from a device record or from the library.
 */
#include "browser/tiles/RecordIcons.h"

#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/records/Records.h"
#include "shares/NetworkDeviceInfo.h"
#include "shell/theme/Theme.h"
#include "youtube/views/YouTubeEntries.h"

namespace RidizuZO {
namespace {

constexpr IconName HardDriveIcon = "storage"_icon;
constexpr IconName NetworkIcon = "lan"_icon;
constexpr IconName WebDavIcon = "cloud"_icon;
constexpr IconName PcIcon = "computer"_icon;
constexpr IconName MediaServerIcon = "dns"_icon;
constexpr IconName SmbServerIcon = "folder_shared"_icon;  // Not a media server's: its shares are folders.

/// By `LocalSpecialDirType`.
constexpr std::array SpecialFolderIcons{"desktop_windows"_icon, "download"_icon, "video_library"_icon};

constexpr auto ManufacturerIcons = std::to_array<std::pair<std::string_view, IconName>>({
    {"Bubblesoft", "smartphone"_icon},
    {"Synology Inc", HardDriveIcon},
    {"UMS", "perm_media"_icon},
    {"Emby", "ondemand_video"_icon},
    {"Microsoft Corporation", "desktop_windows"_icon},
    {"XBMC Foundation", "tv"_icon},
    {"Plex, Inc.", "live_tv"_icon},
    {"ZORVIX STUDIO", PcIcon},
});

template <class... Kinds>
bool IsAnyOf(const BaseFileInfo& record) {
    return (record.Is<Kinds>() || ...);
}

}  // namespace

bool IsDrawnAsFolder(const BaseFileInfo& record) {
    const auto* folder = record.As<DirectoryFileInfo>();
    return folder && folder->FileFolderType != FileFolderType::YouTubePlaylist;
}

IconName KindIcon(const BaseFileInfo& record) {
    // Asked before the general folder test, which would give a plain folder to any of these that
    // is also a DirectoryFileInfo. DirType 0 gives the desktop icon and 2 the video library; a
    // value past the table makes at() throw.
    if (const auto* special = record.As<LocalSpecialDirectoryFileInfo>()) {
        return SpecialFolderIcons.at(static_cast<std::size_t>(special->DirType));
    }
    if (IsAnyOf<HardDriveFileInfo, USBPartitonInfo>(record)) return HardDriveIcon;
    if (record.Is<SearchingDeviceInfo>()) return "search"_icon;
    if (IsAnyOf<QuillcastDeviceInfo, QuillcastServerInfo>(record)) return PcIcon;
    if (const auto* youtube = record.As<YouTubeDirectoryFileInfo>()) {
        // Without an icon of its own the record falls through: most end at the folder icon, but a
        // playlist fails that test too and goes on towards Video.
        if (const auto icon = YouTubeFolderIcon(*youtube)) return *icon;
    }
    if (IsDrawnAsFolder(record)) return theme::icons::Folder;
    if (const auto* server = record.As<DLNADeviceInfo>())
        return GetIconWithManufacturer(server->Manufacturer.value_or(""));
    if (record.Is<SMBDeviceInfo>()) return SmbServerIcon;
    if (record.Is<WebDavDeviceInfo>()) return WebDavIcon;
    // The last of the server tests, so that kinds with their own icon are asked first.
    if (record.Is<NetworkDeviceInfo>()) return PcIcon;
    return record.Is<PictureFileInfo>() ? theme::icons::Photo : theme::icons::Video;
}

IconName GetIconWithVideoType(const BaseFileInfo& record) {
    // A picture with ShareFields gets NetworkIcon here, whatever the later tests would say of it.
    if (IsAnyOf<ShareFields, DLNAVideoFileInfo, DLNAPictureFileInfo>(record)) return NetworkIcon;
    if (IsAnyOf<QuillcastFields, QuillcastNode>(record)) return PcIcon;
    if (IsAnyOf<USBVideoFileInfo, USBPictureFileInfo>(record)) return "usb"_icon;
    if (record.Is<LocalVideoFileInfo>()) return theme::icons::Video;
    if (record.Is<LocalPictureFileInfo>()) return theme::icons::Photo;
    return record.Is<YoutubeVideoFileInfo>() ? "public"_icon : "play_circle"_icon;
}

// "Plex, Inc." finds its row, but "Plex", "plex, inc." or an empty name finds none and gets
// MediaServerIcon.
IconName GetIconWithManufacturer(std::string_view manufacturer) {
    for (const auto& [name, icon] : ManufacturerIcons) {
        if (name == manufacturer) return icon;
    }
    return MediaServerIcon;
}

std::optional<IconName> ServerIconOfFolder(const BaseFileInfo& folder) {
    if (folder.Is<DLNADirectoryInfo>()) {
        const std::string server = HelperScript::GetDlnaDirDeviceURL(folder.PathOrUrl);
        // The folder knows only its path, so the maker is looked up by the server's URL; an
        // unknown one becomes an empty name and so MediaServerIcon.
        return GetIconWithManufacturer(DataBaseManager::Singleton()->SelectManufacturer(server).value_or(""));
    }
    if (folder.Is<SMBDirectoryInfo>()) return NetworkIcon;
    if (folder.Is<WebDavDirectoryInfo>()) return WebDavIcon;
    if (folder.Is<QuillcastNode>()) return PcIcon;
    return std::nullopt;
}

}  // namespace RidizuZO
