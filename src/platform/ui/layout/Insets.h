#pragma once

#include "platform/core/Maths.h"

namespace platform {

/// A distance from each edge of a rectangle: `{8}` all round, `{16, 8}` sideways and vertically, or all four.
struct Insets {
    constexpr Insets(float all = 0) : Insets(all, all) {}
    constexpr Insets(float sideways, float vertically) : Insets(sideways, vertically, sideways, vertically) {}
    constexpr Insets(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    Vector2 Low() const { return {left, bottom}; }
    Vector2 High() const { return {right, top}; }
    Vector2 Total() const { return Low() + High(); }
    bool operator==(const Insets&) const = default;

    float left, top, right, bottom;
};

}  // namespace platform
