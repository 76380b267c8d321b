#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

/// The templates of the environments. Each fills a root object and gives it its scene script.
namespace RidizuZO {

/// The scene of an environment, under the name that it is unloaded by. Lobby has none.
std::optional<Template> EnvironmentTemplate(SceneModelNames scene);

/// A picture palace in red velvet and walnut.
void BuildCinema(SceneObject& root);

/// A steep, dark hall with ribs of blue light.
void BuildGiantScreen(SceneObject& root);

/// Next to nothing: a dark floor that fades into a dark sky.
void BuildVoid(SceneObject& root);

/// A small deck under the Milky Way.
void BuildSpace(SceneObject& root);

/// The rim of a lunar crater, with the Earth in the sky.
void BuildMoon(SceneObject& root);

}  // namespace RidizuZO
