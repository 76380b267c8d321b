/*
 * Measures a row or column and gives its members their places. `ContentSize` works upwards from
 * what the members want, before the group has a size of its own. `Arrange` works downwards, one
 * axis at a time, once the group's rectangle is set along that axis. It writes the members'
 * private fields directly, since their setters would mark the layout stale while it is being
 * settled.
 */
#include "platform/ui/layout/LayoutGroup.h"

#include <limits>
#include <numeric>

namespace platform {
namespace {

/// The size to which the largest ones must be cut to save `excess` in all.
float CapThatSaves(std::vector<float> sizes, float excess) {
    if (excess <= 0 || sizes.empty()) return std::numeric_limits<float>::infinity();
    std::ranges::sort(sizes, std::greater());
    float kept = -excess;
    // Lowers the largest sizes together until the cap is no lower than the next one. For 100, 60
    // and 20 with an excess of 50, one alone would drop to 50, below 60, so two share 110 and the
    // cap is 55.
    for (std::size_t count = 1; count <= sizes.size(); ++count) {
        kept += sizes[count - 1];
        if (kept / count >= (count < sizes.size() ? sizes[count] : 0)) return kept / count;
    }
    // Even all the sizes together are less than the excess.
    return 0;
}

}  // namespace

void LayoutGroup::SetPadding(const Insets& padding) {
    if (std::exchange(_rules.padding, padding) != padding) RectOf(*this).MarkLayoutStale();
}

float LayoutGroup::ContentSize(Axis axis) const {
    const std::vector<RectTransform*> members = Members();
    const bool isAlong = axis == _rules.direction;
    // Without the check for an empty group, the unsigned `size() - 1` would wrap round.
    float size = isAlong && !members.empty() ? _rules.spacing * (members.size() - 1) : 0;
    for (const RectTransform* member : members) {
        size = isAlong ? size + member->WantedSize(axis) : std::max(size, member->WantedSize(axis));
    }
    return size + _rules.padding.Total()[axis];
}

void LayoutGroup::OnAdded() {
    RectOf(*this).MarkLayoutStale();
}

std::vector<RectTransform*> LayoutGroup::Members() const {
    std::vector<RectTransform*> members;
    for (SceneObject* child : Object().Children()) {
        RectTransform* rect = child->Get<RectTransform>();
        if (rect && rect->PlacingGroup()) members.push_back(rect);
    }
    return members;
}

std::vector<float> LayoutGroup::ShareOut(std::span<RectTransform* const> members, float room) const {
    const Axis axis = _rules.direction;
    std::vector<float> sizes;
    int fillers = 0;
    std::vector<float> yielding;
    for (const RectTransform* member : members) {
        sizes.push_back(member->Stretches(axis) ? 0 : member->WantedSize(axis));
        fillers += member->Stretches(axis);
        if (axis == Horizontal && member->_fitsContent[axis]) yielding.push_back(sizes.back());
        room -= sizes.back();
    }
    // A negative `room` is what the row lacks. A column collects no yielding sizes, so the cap is
    // infinite and its members overflow instead.
    const float cap = CapThatSaves(std::move(yielding), -room);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i]->Stretches(axis)) {
            sizes[i] = std::max(room, 0.0f) / fillers;
        } else if (members[i]->_fitsContent[axis]) {
            sizes[i] = std::min(sizes[i], cap);
        }
    }
    return sizes;
}

void LayoutGroup::Arrange(Axis axis) {
    const std::vector<RectTransform*> members = Members();
    const Rect rect = RectOf(*this)._rect;
    const float low = (rect.Min() + _rules.padding.Low())[axis];
    const float room = (rect.Size() - _rules.padding.Total())[axis];

    if (axis != _rules.direction) {
        for (RectTransform* member : members) {
            float size = member->Stretches(axis) ? room : member->WantedSize(axis);
            if (axis == Horizontal && member->_fitsContent[axis]) size = std::min(size, room);
            Place(*member, axis, low + (room - size) * _rules.alignment[axis], size);
        }
        return;
    }

    const float gaps = _rules.spacing * (std::ssize(members) - 1);
    const std::vector<float> sizes = ShareOut(members, room - gaps);
    // In a column that is 30 too full, an alignment of 1 starts 30 below the low edge, so the
    // first child still ends at the top.
    float next = low + (room - std::reduce(sizes.begin(), sizes.end(), gaps)) * _rules.alignment[axis];
    for (std::size_t step = 0; step < members.size(); ++step) {
        // The y axis points up, so a column is filled from its last child.
        const std::size_t i = axis == Horizontal ? step : members.size() - 1 - step;
        Place(*members[i], axis, next, sizes[i]);
        next += sizes[i] + _rules.spacing;
    }
}

void LayoutGroup::Place(RectTransform& member, Axis axis, float low, float size) {
    const float position = low + size * member._pivot[axis];
    // Overwrites whatever was set before, so that `AnchoredPosition` agrees with the place the
    // group chose.
    member._anchoredPosition[axis] = position - member.AnchorPoint()[axis];
    member.Arrange(axis, size, position);
}

}  // namespace platform
