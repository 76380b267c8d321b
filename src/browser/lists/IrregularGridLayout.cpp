/*
 * Goes through the tiles once, while `depths` keeps for each column how far down it is filled.
 */
#include "browser/lists/IrregularGridLayout.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/layout/RectTransform.h"

namespace RidizuZO {

void IrregularGridLayout::Awake() {
    for (const auto& tile : _options.unavailable) tile->Object().Destroy();
    std::erase(_options.tiles, nullptr);

    std::vector<float> depths(_options.columnNum, _options.padding.top);
    int siblingIndex = 0;
    for (const auto& tile : _options.tiles) {
        // On a tie the leftmost column wins. With two columns, no padding, a spacing of 10 and
        // heights 100, 60 and 50, the third tile goes to the second column, because 70 is less
        // than 110. `columnNum` must be at least 1.
        const auto shortest = std::ranges::min_element(depths);
        const auto column = static_cast<float>(shortest - depths.begin());
        tile->SetAnchoredPosition(
            {_options.padding.left + (_options.spacing.x + _options.gridWidth) * column, -*shortest});
        *shortest += tile->Height() + _options.spacing.y;
        tile->Object().SetSiblingIndex(++siblingIndex);
    }

    const float height = std::ranges::max(depths) + _options.padding.bottom;
    _options.content->SetHeight(height);
    // The content hangs by its centre, so a height of 400 needs -200 to bring its top edge to the
    // parent's.
    _options.content->SetAnchoredPosition({0, -height / 2});
}

}  // namespace RidizuZO
