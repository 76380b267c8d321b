/*
 * Builds and reads JSON records by walking a key table, so the result holds the declared keys and
 * nothing else besides "command". Write trusts the kinds of the values it is given, while Read
 * checks them through AsKind and falls back on Default. The three reading functions call one
 * another for nested records, and the depth follows the tables, not the input.
 */
#include "pcserver/legacy/LegacyRecords.h"

#include "pcserver/legacy/LegacyCommands.h"

namespace RidizuZO::LegacyCommands::Records {
namespace {

// A missing nested record becomes a full one with its own defaults, not null: an absent "media"
// gives an object whose "exists" is false. `of` must be set for Item, as it is dereferenced here.
Json Default(const Key& key) {
    switch (key.kind) {
        case Text: return "";
        case Bool: return false;
        case Int:
        case Long: return 0;
        case Texts:
        case Ints:
        case Items: return Json::array();
        case Item: return Read(*key.of, Json::object());
    }
    return nullptr;
}

// 2147483648 is refused for Int but kept for Long; 5.0 is a floating-point number and refused for
// both.
bool IsWhole(const Json& value, KeyKind kind) {
    if (!value.is_number_integer()) return false;
    if (kind == Long) return true;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

// One wrong entry refuses the whole list, so [1, "2"] read as Ints ends up empty.
bool IsAll(const Json& value, const auto& isItem) {
    return value.is_array() && std::ranges::all_of(value, isItem);
}

/// The value as the key's kind wants it, or absent.
std::optional<Json> AsKind(const Key& key, const Json& value) {
    switch (key.kind) {
        case Text:
            if (value.is_string()) return value;
            break;
        case Bool:
            if (value.is_boolean()) return value;
            break;
        case Int:
        case Long:
            if (IsWhole(value, key.kind)) return value;
            break;
        case Texts:
            if (IsAll(value, [](const Json& item) { return item.is_string(); })) return value;
            break;
        case Ints:
            if (IsAll(value, [](const Json& item) { return IsWhole(item, Int); })) return value;
            break;
        case Item:
            if (value.is_object()) return Read(*key.of, value);
            break;
        case Items:
            if (value.is_array()) {
                Json records = Json::array();
                for (const Json& item : value) {
                    // Here a wrong entry is dropped alone and the other records stay.
                    if (item.is_object()) records.push_back(Read(*key.of, item));
                }
                return records;
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

Json Write(const Record& record, std::string_view command, const Json& values) {
    Json written = Json::object();
    if (record.isCommand) written["command"] = command;
    for (const Key& key : record.keys) {
        const auto given = values.find(key.name);
        written[key.name] = given == values.end() ? Default(key) : *given;
    }
    return written;
}

// Values are stored under the declared spelling, so a received "URL" comes out as "url". Input
// that is no object yields all defaults.
Json Read(const Record& record, const Json& received) {
    Json read = Json::object();
    const auto take = [&](std::string_view name, const Key& key) {
        const Json* value = Find(received, name);
        std::optional<Json> kept = value ? AsKind(key, *value) : std::nullopt;
        read[name] = kept ? std::move(*kept) : Default(key);
    };
    if (record.isCommand) take("command", {"command", Text});
    for (const Key& key : record.keys) take(key.name, key);
    return read;
}

}  // namespace RidizuZO::LegacyCommands::Records
