#pragma once

#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/Component.h"
#include "platform/ui/layout/Insets.h"

namespace platform {
class RectTransform;
}

namespace RidizuZO {

/// Packs tiles of different heights into columns, each tile into the column that is shortest so far, and makes the
/// content as high as the longest. It does so once, when it wakes.
class IrregularGridLayout final : public Component {
public:
    struct Options {
        /// Hangs from the top of its parent by its centre. The tiles are anchored to its top left corner by theirs.
        Ref<RectTransform> content;
        std::vector<Ref<RectTransform>> tiles;
        std::vector<Ref<RectTransform>> unavailable;  ///< What this platform does not offer: these are destroyed.
        int columnNum = 1;
        float gridWidth = 0;
        Vector2 spacing;
        Insets padding;
    };

    explicit IrregularGridLayout(Options options) : _options(std::move(options)) {}

private:
    void Awake() override;

    Options _options;
};

}  // namespace RidizuZO
