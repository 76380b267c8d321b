/*
 * Turns a `Place` into the anchors, pivot, size and position of a `RectTransform`. Each axis is
 * settled on its own, with `natural` standing in where the place leaves the size open.
 */
#include "shell/theme/Place.h"

#include "platform/ui/layout/LayoutElement.h"

namespace RidizuZO {

Vector2 AnchorPoint(Anchor anchor) {
    // Relies on the anchors being declared row by row from the top left: 0 gives (0, 1), 4 gives
    // (0.5, 0.5) and 8 gives (1, 0).
    const int index = static_cast<int>(anchor);
    return Vector2(index % 3, 2 - index / 3) / 2.0f;
}

RectTransform& Locate(Node node, const Place& place, Extent natural) {
    RectTransform& rect = RectOf(*node);
    const Vector2 pivot = AnchorPoint(place.anchor);
    Vector2 anchorMin = pivot;
    Vector2 anchorMax = pivot;
    Vector2 sizeDelta;
    for (const Axis axis : {Horizontal, Vertical}) {
        const auto side = axis == Horizontal ? &Extent::width : &Extent::height;
        const Length length = (place.size.*side).kind == Length::Kind::Natural ? natural.*side : place.size.*side;
        sizeDelta[axis] = length.units;
        if (length.kind == Length::Kind::Fill) {
            anchorMin[axis] = 0;
            anchorMax[axis] = 1;
            sizeDelta[axis] = -place.margin.Total()[axis];
        }
        rect.SetFitsContent(axis, length.kind == Length::Kind::Fit);
    }
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    // With `Fill`, margins of 10 and 30 and a pivot of 0.5, the size delta is -40 and the shift 5
    // - 15 = -10. In a parent of 200 the object then spans 10 to 170.
    rect.SetAnchoredPosition(place.offset + place.margin.Low() * (1.0f - pivot) - place.margin.High() * pivot);
    if (place.floats) node->GetOrAdd<LayoutElement>().SetIgnoresLayout(true);
    return rect;
}

SceneObject& AddPlaced(Node parent, std::string name, const Place& place, Extent natural) {
    return Locate(parent->AddChild(std::move(name)), place, natural).Object();
}

float SquareSide(const Place& place, float natural) {
    return place.size.width.kind == Length::Kind::Fixed ? place.size.width.units : natural;
}

}  // namespace RidizuZO
