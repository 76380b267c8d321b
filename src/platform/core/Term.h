#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace platform {

/// A key of the translation tables in assets/text/, as opposed to a text that is shown as it stands.
///
/// Always write one as a literal, `"Tips File Not Exist"_term`, and keep those that depend on a value in a table of
/// literals: that is how the translation test finds them.
class Term {
public:
    Term() = default;
    explicit Term(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const { return _key; }
    bool IsEmpty() const { return _key.empty(); }
    bool operator==(const Term&) const = default;

private:
    std::string _key;
};

inline Term operator""_term(const char* key, std::size_t length) {
    return Term(std::string(key, length));
}

}  // namespace platform
