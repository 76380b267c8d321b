#include "browser/BrowserTemplate.h"

#include "browser/TemplateParts.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"

namespace RidizuZO {

void BuildInterfaceDirRoot(SceneObject& root) {
    using namespace browser;
    root.GetOrAdd<CanvasGroup>();
    SceneObject& dir = Area(root, "InterfaceDir", {.size = theme::HomeSize});

    // In the order in which their managers wake, and in which they overlap: the menus of the lists lie on top.
    SceneObject& channels = Panel(dir, "Channels", {.size = {ChannelsWidth, Fill}, .anchor = Anchor::Left});
    SceneObject& history = Panel(dir, "History", {.size = {HistoryWidth, Fill}, .anchor = Anchor::Right});
    SceneObject& lists = Panel(
        dir, "Lists", {.size = {ListsWidth, Fill}, .anchor = Anchor::Left, .offset = {ChannelsWidth + theme::Gap, 0}});

    BuildChannels(channels);
    BuildHistory(history, dir);
    BuildLists(lists, dir);
    BuildFriendsPanel(Panel(dir, "FriendsPanel", {.size = {HistoryWidth, Fill}, .anchor = Anchor::Right}));
}

}  // namespace RidizuZO
