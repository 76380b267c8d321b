#pragma once

namespace platform {
class SceneObject;
}

namespace RidizuZO {

/// The YouTube buttons of the browser's toolbar, each of which shows only in its channels: the search, the account
/// with its menu, and the settings with the search filters and the order of the lists. Their menus open below the
/// toolbar's right end, in the toolbar's parent.
void BuildYouTubeToolbar(platform::SceneObject& tools);

}  // namespace RidizuZO
