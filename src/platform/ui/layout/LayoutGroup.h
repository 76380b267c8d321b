#pragma once

#include <vector>

#include "platform/ui/layout/Insets.h"
#include "platform/ui/layout/RectTransform.h"

namespace platform {

/// Lines its object's active children up, from left to right or from top to bottom.
///
/// A child keeps the size that it asks for. One whose anchors stretch along an axis fills the group that way: across
/// the line it takes all the room, and along it an equal share of what the others leave. In a row that is too narrow,
/// the children that fit their content give way, so that a long label is shortened rather than pushing its
/// neighbours out.
class LayoutGroup final : public Component, public LayoutContent {
public:
    struct Rules {
        Axis direction = Horizontal;
        float spacing = 0;
        Insets padding;
        Vector2 alignment{0, 1};  ///< Where children go when room is left: (0, 0) is the bottom left.
    };

    explicit LayoutGroup(const Rules& rules) : _rules(rules) {}

    const Insets& Padding() const { return _rules.padding; }
    void SetPadding(const Insets& padding);

    float ContentSize(Axis axis) const override;

private:
    friend class RectTransform;

    void OnAdded() override;

    std::vector<RectTransform*> Members() const;
    std::vector<float> ShareOut(std::span<RectTransform* const> members, float room) const;
    void Arrange(Axis axis);
    static void Place(RectTransform& member, Axis axis, float low, float size);

    Rules _rules;
};

}  // namespace platform
