#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

/// Each fills the column of one page of the settings. What has to cover the whole panel goes on `panel`.
namespace RidizuZO {

void BuildGeneralPage(SceneObject& page, SceneObject& panel);
void BuildPlaybackPage(SceneObject& page, SceneObject& panel);
void BuildDisplayPage(SceneObject& page, SceneObject& panel);
void BuildControlPage(SceneObject& page, SceneObject& panel);

}  // namespace RidizuZO
