/*
 * Converts a RimeContext to JSON text and back, with the same member names in both directions.
 * Parsing is lenient: Read and Member replace whatever is absent or of the wrong type, so only
 * text that is not a JSON object yields no context. A name changed in ToJson must change in
 * ParseRimeContext too, or the value silently reads as its fallback.
 */
#include "textentry/ime/RimeContext.h"

#include <nlohmann/json.hpp>

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;

// The type is checked before get, which would otherwise throw or convert. Integers are strict: a
// pageSize of 5 reads as 5, but 5.0 or "5" gives the fallback 0.
template <class T>
T Read(const Json& object, const char* key, T fallback = {}) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return found->is_string() ? found->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return found->is_boolean() ? found->template get<bool>() : fallback;
    } else {
        return found->is_number_integer() ? found->template get<T>() : fallback;
    }
}

// The result refers into the object passed in, or to the shared static empty one, so the object
// must outlive it.
const Json& Member(const Json& object, const char* key) {
    static const Json empty = Json::object();
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty;
}

}  // namespace

std::optional<RimeContext> ParseRimeContext(const std::string& json) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const Json root = Json::parse(json, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    RimeContext context;
    const Json& composition = Member(root, "composition");
    context.composition = {Read<int>(composition, "length"), Read<int>(composition, "cursorPos"),
                           Read<int>(composition, "selStart"), Read<int>(composition, "selEnd"),
                           Read<std::string>(composition, "preedit")};
    const Json& menu = Member(root, "menu");
    context.menu.pageSize = Read<int>(menu, "pageSize");
    context.menu.pageNo = Read<int>(menu, "pageNo");
    context.menu.isLastPage = Read<bool>(menu, "isLastPage", true);
    context.menu.highlightedCandidateIndex = Read<int>(menu, "highlightedCandidateIndex");
    // Taken as sent, not counted from the array below, where entries that are not objects are
    // skipped.
    context.menu.numCandidates = Read<int>(menu, "numCandidates");
    if (const auto found = menu.find("candidates"); found != menu.end() && found->is_array()) {
        for (const Json& item : *found) {
            if (item.is_object())
                context.menu.candidates.push_back(
                    {Read<std::string>(item, "comment"), Read<std::string>(item, "text")});
        }
    }
    context.commitTextPreview = Read<std::string>(root, "commitTextPreview");
    if (const auto found = root.find("selectLabels"); found != root.end() && found->is_array()) {
        for (const Json& label : *found) {
            if (label.is_string()) context.selectLabels.push_back(label.get<std::string>());
        }
    }
    return context;
}

std::string ToJson(const RimeContext& context) {
    Json candidates = Json::array();
    for (const auto& candidate : context.menu.candidates) {
        candidates.push_back({{"comment", candidate.comment}, {"text", candidate.text}});
    }
    // nlohmann makes an object of a braced list when each element is a pair that starts with a
    // string; otherwise it makes an array. Keep every entry here a key with one value.
    const Json root = {
        {"composition",
         {{"length", context.composition.length},
          {"cursorPos", context.composition.cursorPos},
          {"selStart", context.composition.selStart},
          {"selEnd", context.composition.selEnd},
          {"preedit", context.composition.preedit}}},
        {"menu",
         {{"pageSize", context.menu.pageSize},
          {"pageNo", context.menu.pageNo},
          {"isLastPage", context.menu.isLastPage},
          {"highlightedCandidateIndex", context.menu.highlightedCandidateIndex},
          {"numCandidates", context.menu.numCandidates},
          {"candidates", candidates}}},
        {"commitTextPreview", context.commitTextPreview},
        {"selectLabels", context.selectLabels},
    };
    // Compact output with UTF-8 left unescaped. The replace handler swaps invalid bytes for the
    // replacement character, where the default handler would throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace RidizuZO
