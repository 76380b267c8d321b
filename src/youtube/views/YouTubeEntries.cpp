/*
 * Turns the fixed English words that identify the entries of the You channel and the tabs of a
 * channel into a translated name and an icon. Both lookups compare the word exactly, case
 * included, so a record has to keep it untouched in PathOrUrl and carry the translation only as
 * its file name. A new entry needs a line in the icon table and one in the name function.
 */
#include "youtube/views/YouTubeEntries.h"

#include <array>
#include <string_view>
#include <utility>

#include "media/records/YoutubeRecords.h"
#include "platform/ui/text/Localization.h"

namespace RidizuZO {
namespace {

using platform::IconName;
using platform::operator""_icon;

/// By the entry's own name, which is its identity too.
constexpr auto EntryIcons = std::to_array<std::pair<std::string_view, IconName>>({
    {"Your Channel", "account_box"_icon},
    {"History", "history"_icon},
    {"Liked Videos", "thumb_up"_icon},
    {"Watch Later", "watch_later"_icon},
    {"Playlists", "playlist_play"_icon},
    {"Home", "home"_icon},
    {"Videos", "video_library"_icon},
    {"Podcasts", "podcasts"_icon},
});

}  // namespace

std::string YouTubeEntryName(std::string_view identity) {
    using platform::Translate;
    if (identity == "Your Channel") return Translate("YouTube Your Channel"_term);
    if (identity == "History") return Translate("YouTube History"_term);
    if (identity == "Liked Videos") return Translate("YouTube Liked Videos"_term);
    if (identity == "Watch Later") return Translate("YouTube Watch Later"_term);
    if (identity == "Playlists") return Translate("YouTube Playlists"_term);
    if (identity == "Home") return Translate("YouTube Tab Home"_term);
    if (identity == "Videos") return Translate("YouTube Videos"_term);
    if (identity == "Podcasts") return Translate("YouTube Podcasts"_term);
    // A word that is not listed comes back as it is, untranslated.
    return std::string(identity);
}

std::optional<IconName> YouTubeFolderIcon(const YouTubeDirectoryFileInfo& folder) {
    if (folder.FileFolderType == FileFolderType::YouTubeChannel) return "account_circle"_icon;
    // Past this line only normal folders are left, and those whose PathOrUrl matches no word in
    // the table get no icon.
    if (folder.FileFolderType != FileFolderType::YouTubeNormal) return std::nullopt;
    for (const auto& [name, icon] : EntryIcons) {
        if (folder.PathOrUrl == name) return icon;
    }
    return std::nullopt;
}

}  // namespace RidizuZO
