#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Term.h"

namespace platform {

/// Something to show to the user: a text that stands as it is, or a term with the values of its placeholders.
class Caption {
public:
    Caption() = default;
    Caption(std::string text) : _text(std::move(text)) {}
    Caption(std::string_view text) : _text(text) {}
    Caption(const char* text) : _text(text) {}

    /// The values take the places of "{0}", "{1}" and so on.
    template <class... Values>
    Caption(Term term, const Values&... values) : _term(std::move(term)), _values{fmt::format("{}", values)...} {}

    /// Empty for a text that stands as it is.
    const Term& GetTerm() const { return _term; }
    bool IsEmpty() const { return _term.IsEmpty() && _text.empty(); }

    /// In the current language.
    std::string Resolve() const;

    bool operator==(const Caption&) const = default;

private:
    std::string _text;
    Term _term;
    std::vector<std::string> _values;
};

}  // namespace platform
