#pragma once

#include <string>

/// The native player's two configuration files. Each is copied from the assets into the data folder, where a user may
/// edit it until the next version replaces it. Both return the copy's path, and only log a failure.
namespace RidizuZO::PlayerConfigFiles {

/// "libzorvix.conf", of mpv options.
std::string UpdateConfigFiles();

/// "fonts.conf", by which subtitles find their fonts. A new system replaces it too, with the font caches.
std::string UpdateFontConfig();

}  // namespace RidizuZO::PlayerConfigFiles
