/*
 * Collects stale layout roots and settles them together, widths before heights, because wrapped
 * text needs its width to know its height.
 */
#include "platform/ui/layout/LayoutPass.h"

#include "platform/ui/layout/RectTransform.h"

namespace platform {
namespace {

std::vector<Ref<RectTransform>> queued;
bool isRunning = false;

int DepthOf(const SceneObject& object) {
    return object.Parent() ? DepthOf(*object.Parent()) + 1 : 0;
}

}  // namespace

void LayoutPass::Queue(RectTransform& root) {
    if (std::exchange(root._isQueued, true)) return;
    queued.emplace_back(root);
    Transform::DeferLayout(&Run);
}

void LayoutPass::Run() {
    if (queued.empty() || isRunning) return;
    isRunning = true;
    std::vector<std::pair<int, RectTransform*>> roots;
    // Emptying the queue first leaves roots that are queued meanwhile for the next run.
    for (const Ref<RectTransform>& root : std::exchange(queued, {})) {
        if (root) roots.emplace_back(DepthOf(root->Object()), root.Get());
    }
    // Parents first: laying one out may settle those below it.
    std::ranges::sort(roots);
    for (const auto& [depth, root] : roots) {
        root->_isQueued = false;
        // A parent may have settled it already, or a group may have begun to place it since.
        if (!root->_isStale || root->PlacingGroup()) continue;
        root->ArrangeByAnchors(Horizontal);
        root->ArrangeByAnchors(Vertical);
    }
    isRunning = false;
}

}  // namespace platform
