#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/layout/RectTransform.h"

namespace RidizuZO {

/// How a list lays its tiles out: rows of equal tiles, down from the top left corner of its content.
struct TileLayout {
    Template tile;
    Vector2 itemSize;
    /// A page, which is all the tiles that ever exist. It must be a row more than the viewport shows.
    int maxRowNum = 12;
    int itemPerRow = 1;
    Vector2 spacing;
    float edgeSizeX = 0;        ///< The left margin.
    float paddingInBottom = 0;  ///< Below the last row.

    int InfoLimit() const { return maxRowNum * itemPerRow; }
    float RowPitch() const { return itemSize.y + spacing.y; }
    int RowCount(int itemCount) const { return (itemCount - 1) / itemPerRow + 1; }

    /// The centre of a tile.
    Vector2 GetItemPos(int index) const {
        const Vector2 cell(index % itemPerRow, index / itemPerRow);
        const Vector2 fromCorner = itemSize / 2.0f + (itemSize + spacing) * cell;
        return {edgeSizeX + fromCorner.x, -fromCorner.y};
    }

    /// Gives a tile its size, and its place in the content.
    void Place(SceneObject& item, int index) const {
        RectTransform& rect = RectOf(item);
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(itemSize);
        rect.SetAnchoredPosition(GetItemPos(index));
    }

    float ContentHeight(int itemCount) const {
        return paddingInBottom + RowPitch() * static_cast<float>(RowCount(itemCount)) - spacing.y;
    }

    /// The first row of which anything shows when the content is scrolled by so much.
    int TopRow(float scrolled) const {
        return std::isfinite(scrolled) ? std::max(0, static_cast<int>(scrolled / RowPitch())) : 0;
    }
    int NearestRow(float scrolled) const { return TopRow(scrolled + RowPitch() / 2); }
};

}  // namespace RidizuZO
