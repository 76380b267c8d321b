#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// How the browser reads a PC's replies: leniently where a key is missing, strictly where it has the wrong type.
// Only the sources of the browser include this.
namespace RidizuZO::PcReplies {

using Json = nlohmann::ordered_json;

/// Throws nlohmann's parse error for a text that is no JSON.
inline Json Parse(const std::string& text) {
    return Json::parse(text);
}

/// Absent for a missing key or null; a value of another type throws.
inline std::optional<std::string> Text(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<std::string>();
}

inline std::optional<std::int64_t> Number(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<std::int64_t>();
}

/// For members that a record cannot do without.
inline std::int64_t Required(const Json& object, const char* key) {
    if (auto value = Number(object, key)) return *value;
    throw std::runtime_error(std::string("the reply has no ") + key);
}

/// An array member, or a null `Json` when it is missing.
inline const Json& Member(const Json& object, const char* key) {
    static const Json none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

}  // namespace RidizuZO::PcReplies
