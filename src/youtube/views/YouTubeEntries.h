#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/graphics/Sprite.h"

namespace RidizuZO {

class YouTubeDirectoryFileInfo;

/// What a YouTube folder tile shows while it has no picture of its own: a person for a channel, and for the entries
/// of the You channel and the tabs of a channel what they hold. None for a playlist, which has its own look.
std::optional<platform::IconName> YouTubeFolderIcon(const YouTubeDirectoryFileInfo& folder);

/// The name that an entry of the You channel or a tab of a channel shows, in the user's language, by its identity
/// ("Your Channel", "History", "Liked Videos", "Watch Later", "Playlists"; "Home", "Videos", "Podcasts").
std::string YouTubeEntryName(std::string_view identity);

}  // namespace RidizuZO
