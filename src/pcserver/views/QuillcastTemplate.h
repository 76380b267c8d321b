#pragma once

#include "pcserver/views/QuillcastButtons.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {

/// The page of choices of one PC: its picture and name, its files, leaving it, and how to use the PC program. Returns
/// what shows the PC.
QuillcastPages::SelectSlots BuildQuillcastSelectPage(SceneObject& page);

}  // namespace RidizuZO
