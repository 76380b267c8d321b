#pragma once

#include <concepts>

#include "foundation/Prelude.h"
#include "platform/ui/layout/Insets.h"
#include "platform/ui/layout/RectTransform.h"

namespace RidizuZO {

/// A width or a height: a number, `Fill` or `Fit`. Left out, it is what suits the builder.
struct Length {
    enum class Kind { Natural, Fixed, Fill, Fit };

    constexpr Length() = default;
    constexpr explicit Length(Kind kind) : kind(kind) {}
    template <class Number>
        requires std::is_arithmetic_v<Number>
    constexpr Length(Number units) : kind(Kind::Fixed), units(static_cast<float>(units)) {}

    Kind kind = Kind::Natural;
    float units = 0;
};

/// All of the parent; in a row or a column, the room that the others leave.
inline constexpr Length Fill{Length::Kind::Fill};
/// As much as the text, or the children of a row or column, need.
inline constexpr Length Fit{Length::Kind::Fit};

struct Extent {
    constexpr Extent() = default;
    constexpr Extent(Length width, Length height = {}) : width(width), height(height) {}
    Extent(Vector2 size) : width(size.x), height(size.y) {}

    Length width;
    Length height;
};

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Where an object lies in its parent. In a row or a column only the size counts, unless it floats.
struct Place {
    Extent size;
    /// The point of the parent that the same point of the object sits on. It is also the object's pivot.
    Anchor anchor = Anchor::Center;
    /// Kept clear of those edges of the parent that it is anchored to or fills up to.
    Insets margin;
    /// Moves it from there, y up.
    Vector2 offset;
    /// Takes it out of its parent's row or column, as for a background or a badge.
    bool floats = false;
};

/// All of the parent.
inline const Place Whole{.size = {Fill, Fill}};

/// An object, given as itself or as any of its components.
class Node {
public:
    Node(SceneObject& object) : _object(object) {}
    Node(const Component& component) : _object(component.Object()) {}

    SceneObject& operator*() const { return _object; }
    SceneObject* operator->() const { return &_object; }

private:
    SceneObject& _object;
};

/// From (0, 0) at the bottom left to (1, 1).
Vector2 AnchorPoint(Anchor anchor);

/// Places an object that exists, such as the root of a template. `natural` stands in for the lengths left out.
RectTransform& Locate(Node node, const Place& place, Extent natural = {Fill, Fill});

// For builders.

SceneObject& AddPlaced(Node parent, std::string name, const Place& place, Extent natural);

/// The width, where the place gives a number for it.
float SquareSide(const Place& place, float natural);

}  // namespace RidizuZO
