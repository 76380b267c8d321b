#pragma once

#include <optional>

#include "platform/ui/graphics/Sprite.h"

namespace RidizuZO {

class YouTubeDirectoryFileInfo;

/// What a YouTube folder tile shows while it has no picture of its own: a person for a channel, and for the entries
/// of the You channel and the tabs of a channel what they hold. None for a playlist, which has its own look.
std::optional<platform::IconName> YouTubeFolderIcon(const YouTubeDirectoryFileInfo& folder);

}  // namespace RidizuZO
