#pragma once

#include <optional>
#include <string_view>

#include "foundation/Prelude.h"
#include "media/records/RecordFwd.h"
#include "platform/ui/graphics/Sprite.h"

/// The icons that stand for records and their sources.
namespace RidizuZO {

/// A playlist is a folder, but looks like the videos in it.
bool IsDrawnAsFolder(const BaseFileInfo& record);
/// What a tile shows while it has no thumbnail.
IconName KindIcon(const BaseFileInfo& record);
/// Where a video or picture comes from.
IconName GetIconWithVideoType(const BaseFileInfo& record);
/// The kind of a DLNA server, by the exact name of its maker.
IconName GetIconWithManufacturer(std::string_view manufacturer);
/// The server that holds a folder; none for a folder of this machine. It may read the library.
std::optional<IconName> ServerIconOfFolder(const BaseFileInfo& folder);

}  // namespace RidizuZO
