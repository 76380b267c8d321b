#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The panel of a PC stream, for the stream's place in the play interface.
void BuildPlayerAPIInterface(SceneObject& root);
/// Its settings page, which the panel makes the first time that it is opened.
void BuildStreamSettingsPage(SceneObject& page);

}  // namespace RidizuZO
