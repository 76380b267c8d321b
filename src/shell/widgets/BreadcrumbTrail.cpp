/*
 * Keeps the list of segments in step with their scene objects. Segments are added and removed only
 * at the end, and both paths finish in Refresh, which decides what shows. A click and Back both
 * lead to Choose, which trims the trail before it tells the listeners.
 */
#include "shell/widgets/BreadcrumbTrail.h"

#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

constexpr std::size_t MaxBreadcrumbs = 5;
constexpr std::size_t LastLevelsShown = 3;

}  // namespace

void BreadcrumbTrail::AddBreadcrumb(BreadcrumbData breadcrumbData) {
    Breadcrumb& segment = Breadcrumb::Create(Object(), std::move(breadcrumbData));
    segment.OnBreadcrumbClicked.Subscribe(this, &BreadcrumbTrail::Choose);
    _breadcrumbList.emplace_back(segment);
    Refresh();
}

void BreadcrumbTrail::ResetBreadcrumb() {
    KeepFirst(1);
}

void BreadcrumbTrail::ClearBreadcrumb() {
    KeepFirst(0);
}

// Starts at 1 to skip the root, and uses DisplayName even where the segment shows its DisplayTerm.
std::string BreadcrumbTrail::getCurrentPath() const {
    std::string path;
    for (std::size_t i = 1; i < _breadcrumbList.size(); ++i) path += '/' + _breadcrumbList[i]->Data().DisplayName;
    return path;
}

void BreadcrumbTrail::ShowBreadcrumbMask(bool isShow) {
    _breadcrumbMask->SetActive(isShow);
}

bool BreadcrumbTrail::OnBackButtonClick() {
    // With fewer than two segments there is no level above, and size() - 2 below would wrap
    // around.
    if (_breadcrumbList.size() < 2) return false;
    Choose(_breadcrumbList[_breadcrumbList.size() - 2]->Data());
    return true;
}

void BreadcrumbTrail::Awake() {
    ActionManager::OnFileDeleteSelecting.Subscribe(this, [this] { ShowBreadcrumbMask(true); });
    ActionManager::OnFileNormalState.Subscribe(this, [this] { ShowBreadcrumbMask(false); });
}

// Takes its own copy, because a handler may refill the trail and destroy the segment that the data
// came from.
void BreadcrumbTrail::Choose(BreadcrumbData data) {
    // Searches from the end for the path. In Home, A, B, C a choice of A lowers count from 4 to 2,
    // which keeps Home and A. A path that is not in the trail brings it to 0 and empties the
    // trail.
    std::size_t count = _breadcrumbList.size();
    while (count > 0 && _breadcrumbList[count - 1]->Data().Path != data.Path) --count;
    KeepFirst(count);
    OnBreadcrumbChosen.Raise(data);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void BreadcrumbTrail::KeepFirst(std::size_t count) {
    while (_breadcrumbList.size() > count) {
        // Destroys the whole segment with its arrow; the listed component sits on the button
        // inside it.
        _breadcrumbList.back()->Root().Destroy();
        _breadcrumbList.pop_back();
    }
    Refresh();
}

void BreadcrumbTrail::Refresh() {
    const std::size_t count = _breadcrumbList.size();
    const bool isShortened = count > MaxBreadcrumbs;
    if (isShortened && !_ellipsis) {
        _ellipsis = Breadcrumb::CreateEllipsis(Object());
        // Right after the root; segments added later go to the end and leave it there.
        _ellipsis->SetSiblingIndex(1);
    } else if (!isShortened && _ellipsis) {
        _ellipsis->Destroy();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // With six levels, i + 3 >= 6 holds for 3, 4 and 5, so those and the root show while 1 and
        // 2 hide.
        _breadcrumbList[i]->Root().SetActive(!isShortened || i == 0 || i + LastLevelsShown >= count);
        _breadcrumbList[i]->ShowAs(i == 0, i + 1 == count);
    }
}

BreadcrumbTrail& Breadcrumbs(Node parent, std::string name, const Place& place) {
    SceneObject& holder = AddPlaced(parent, std::move(name), place, {Fill, theme::TargetSmall});
    SceneObject& trail = Row(holder, "BreadcrumbTrail", Whole, {.gap = 0});
    SceneObject& mask =
        Box(holder, "BreadcrumbMask", Whole, {.color = theme::Surface.WithAlpha(0.8f), .isSolid = true}).Object();
    mask.SetActive(false);
    return trail.Add<BreadcrumbTrail>(mask);
}

}  // namespace RidizuZO
