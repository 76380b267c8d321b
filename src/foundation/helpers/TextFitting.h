#pragma once

#include <string_view>

#include "foundation/Prelude.h"

namespace platform {
class Text;
}

/// Making a text fit its label. Main thread only.
namespace RidizuZO::HelperScript {

/// Shows `source` broken at any character into at most `maxRows` rows, with "..." at its end when it had to be cut.
/// A `maxWidth` of 0 is the label's own.
void AddEllipsisToTextEnd(Text& label, std::string_view source, int maxRows, int maxWidth = 0);

/// Shows as much of the end of `input` as fits in `maxSize`, a width or else a height, or the hint when it is empty.
void SetInputFieldText(std::string_view input, const Term& hint, Text& label, float maxSize, bool useWidth);

}  // namespace RidizuZO::HelperScript
