#pragma once

#include <string>
#include <vector>

#include "shell/back/BackEventBehaviour.h"
#include "shell/theme/Place.h"
#include "shell/widgets/Breadcrumb.h"

namespace RidizuZO {

/// The path bar above a file list: one segment for each folder level, the root first. A click on a segment, or Back,
/// returns to that level. A long path shows as the root, an ellipsis and the last three levels.
class BreadcrumbTrail final : public BackEventBehaviour {
public:
    /// `mask` covers the trail while files are being selected for deletion.
    explicit BreadcrumbTrail(SceneObject& mask) : _breadcrumbMask(mask) {}

    void AddBreadcrumb(BreadcrumbData breadcrumbData);
    /// Keeps only the root.
    void ResetBreadcrumb();
    void ClearBreadcrumb();

    /// "/A/B" for the segments Home, A and B; empty for the root alone.
    std::string getCurrentPath() const;

    void ShowBreadcrumbMask(bool isShow);

    /// Goes one level up, unless it is at the root.
    bool OnBackButtonClick() override;

    /// The user picked a level. The levels below it are already gone, and a handler may fill the trail anew.
    Event<const BreadcrumbData&> OnBreadcrumbChosen;

private:
    void Awake() override;

    void Choose(BreadcrumbData data);
    void KeepFirst(std::size_t count);
    void Refresh();

    Ref<SceneObject> _breadcrumbMask;
    Ref<SceneObject> _ellipsis;
    std::vector<Ref<Breadcrumb>> _breadcrumbList;
};

/// An empty trail, inside a child of this name. Natural size: as wide as the parent, `theme::TargetSmall` tall.
BreadcrumbTrail& Breadcrumbs(Node parent, std::string name, const Place& place = {});

}  // namespace RidizuZO
