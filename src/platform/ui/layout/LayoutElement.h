#pragma once

#include <limits>

#include "platform/ui/layout/RectTransform.h"

namespace platform {

/// Overrules or limits the size that its object asks for, or takes the object out of its parent's layout group.
class LayoutElement final : public Component {
public:
    /// Negative while it is not set.
    float Preferred(Axis axis) const { return _preferred[axis]; }
    float PreferredHeight() const { return _preferred.y; }
    void SetPreferredWidth(float width) { Change(_preferred.x, width); }
    void SetPreferredHeight(float height) { Change(_preferred.y, height); }

    float MinHeight() const { return _min.y; }
    void SetMinWidth(float width) { Change(_min.x, width); }
    void SetMinHeight(float height) { Change(_min.y, height); }
    void SetMaxWidth(float width) { Change(_max.x, width); }
    void SetMaxHeight(float height) { Change(_max.y, height); }
    float Limit(Axis axis, float size) const { return std::max(_min[axis], std::min(size, _max[axis])); }

    /// An object that ignores layout is placed by its anchors, as a background or an overlay is.
    bool IgnoresLayout() const { return _ignoresLayout; }
    void SetIgnoresLayout(bool ignores);

private:
    void Change(float& field, float value);

    Vector2 _min;
    Vector2 _max{std::numeric_limits<float>::infinity()};
    Vector2 _preferred{-1};
    bool _ignoresLayout = false;
};

Tween TweenPreferredHeight(LayoutElement& element, float goal, float seconds);

}  // namespace platform
