#pragma once

#include <filesystem>

namespace RidizuZO {

/// The picture that a room's screen shows while it has no video.
std::filesystem::path DefaultPicturePath();

/// Draws it, unless it is there from an earlier start. A failure is logged.
void WriteDefaultPicture();

}  // namespace RidizuZO
