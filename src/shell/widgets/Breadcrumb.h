#pragma once

#include <string>

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

struct BreadcrumbData {
    /// What the view finds the level by. The trail only compares it.
    std::string Path;
    std::string DisplayName;
    /// Shown in its place, for a level whose name follows the language.
    Term DisplayTerm;
};

/// One segment of a `BreadcrumbTrail`: the button "Breadcrumb" with its label "Text", inside the segment's root.
class Breadcrumb final : public SpriteButtonBehaviour {
public:
    explicit Breadcrumb(BreadcrumbData data) : _data(std::move(data)) {}

    /// Makes a segment as the last child of `trail`.
    static Breadcrumb& Create(SceneObject& trail, BreadcrumbData data);
    /// Makes the marker that stands for hidden levels.
    static SceneObject& CreateEllipsis(SceneObject& trail);

    const BreadcrumbData& Data() const { return _data; }
    SceneObject& Root() const { return *Object().Parent(); }

    /// The first segment has no arrow before it. The last is the current folder, which cannot be clicked.
    void ShowAs(bool isFirst, bool isLast);

    Event<BreadcrumbData> OnBreadcrumbClicked;

private:
    void OnButtonClicked() override { OnBreadcrumbClicked.Raise(_data); }

    BreadcrumbData _data;
};

}  // namespace RidizuZO
