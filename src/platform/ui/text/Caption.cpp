#include "platform/ui/text/Caption.h"

#include "platform/ui/text/Localization.h"

namespace platform {

std::string Caption::Resolve() const {
    if (_term.IsEmpty()) return _text;
    // In one pass, so that braces in a value are never taken for a placeholder.
    const std::string pattern = localization::Lookup(_term);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool isBraced = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}';
        const auto index = isBraced ? static_cast<std::size_t>(pattern[i + 1] - '0') : _values.size();
        if (index < _values.size()) {
            text += _values[index];
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace platform
