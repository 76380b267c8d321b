#pragma once

#include "shell/theme/Builders.h"

namespace RidizuZO {

/// The page of choices of one PC: its name, its files, leaving it, and how to use the PC program. Returns the text
/// that shows the PC's name.
Text& BuildQuillcastSelectPage(SceneObject& page);

}  // namespace RidizuZO
