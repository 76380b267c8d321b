/*
 * Fits text into a label by measuring it with that label, so its font and size must be set before
 * the call. One function breaks the text into rows and shortens it at the end, the other drops
 * characters from the start.
 */
#include "foundation/helpers/TextFitting.h"

#include <cmath>

#include "foundation/LogHelper.h"
#include "platform/core/Utf8.h"
#include "platform/ui/graphics/Text.h"

namespace RidizuZO::HelperScript {

void AddEllipsisToTextEnd(Text& label, std::string_view source, int maxRows, int maxWidth) {
    const auto advance = [&](char32_t character) { return static_cast<int>(std::lround(label.Advance(character))); };
    if (maxWidth == 0) maxWidth = static_cast<int>(RectOf(label).Width());

    const std::u32string characters = utf8::Decode(source);
    std::u32string shown;
    std::size_t placed = 0;
    // Outlives the row loop, because making room for the dots starts from the width of the last
    // row.
    int rowWidth = 0;
    for (int row = 0; row < maxRows && placed < characters.size(); ++row) {
        if (row > 0) shown += U'\n';
        // A character stays on the row unless half of it or more would stick out.
        for (rowWidth = 0; placed < characters.size(); ++placed) {
            const int width = advance(characters[placed]);
            // With 100 units to a row and a character of 20, one that starts at 85 stays and one
            // that starts at 92 moves on, as 10 is not less than the 8 left.
            if (rowWidth + width > maxWidth && width / 2 >= maxWidth - rowWidth) break;
            shown += characters[placed];
            rowWidth += width;
        }
    }
    if (placed == characters.size()) return label.SetText(utf8::Encode(shown));

    for (rowWidth += 3 * advance(U'.'); !shown.empty(); shown.pop_back()) {
        rowWidth -= advance(shown.back());
        if (rowWidth <= maxWidth) return label.SetText(utf8::Encode(shown) + "...");
    }
    LogHelper::Warning("AddEllipsisToTextAtMiddle exception:{}", "there is no room for any character");
    label.SetText({});
}

void SetInputFieldText(std::string_view input, const Term& hint, Text& label, float maxSize, bool useWidth) {
    if (input.empty()) return label.SetText(hint);
    for (;; input = utf8::Substring(input, 1)) {
        // The text must be set before it is measured, since the preferred size is that of the
        // label's current text.
        label.SetText(std::string(input));
        if (input.empty() || (useWidth ? label.PreferredWidth() : label.PreferredHeight()) <= maxSize) return;
    }
}

}  // namespace RidizuZO::HelperScript
