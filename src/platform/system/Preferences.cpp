/*
 * Keeps the settings in one JSON object in memory and writes the whole file again after a change.
 * Reads take a copy from memory through `Get`, and the setters and `DeleteAll` go through
 * `Change`, which holds the same lock for the edit and the write. `Open` names the file; before
 * that, changes stay in memory.
 */
#include "platform/system/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/core/FileIo.h"

namespace platform::preferences {
namespace {

/// With single precision, so that 0.1f is written as 0.1.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::mutex storeLock;  // Guards these two. It is held while the file is written, so that changes land in order.
std::filesystem::path storeFile;
Json values = Json::object();

std::optional<Json> Load(const std::filesystem::path& file) {
    // With exceptions off, bad JSON gives a discarded value, which is no object. A missing or
    // empty file ends the same way, and `Open` tells the two apart.
    const Json loaded = Json::parse(files::Read(file).value_or(""), nullptr, false);
    // One null, boolean, array or nested object refuses the whole file. Null must stay out,
    // because `Get` returns it for a missing key.
    const auto isPlain = [](const Json& value) { return value.is_number() || value.is_string(); };
    if (!loaded.is_object() || !std::all_of(loaded.begin(), loaded.end(), isPlain)) return std::nullopt;
    return std::optional<Json>(std::in_place, loaded);
}

Json Get(std::string_view key) {
    std::scoped_lock lock(storeLock);
    const auto entry = values.find(key);
    return entry == values.end() ? Json() : *entry;
}

/// Writes the file if `edit` says that it changed anything.
template <class Edit>
void Change(Edit edit) {
    try {
        // The lock is not recursive, so `edit` must use `values` directly and not call `Get`. It
        // is released before the handler below writes to the console.
        std::scoped_lock lock(storeLock);
        // The edit comes first, so that memory changes even while there is no file.
        if (!edit() || storeFile.empty()) return;
        // Text that is not valid UTF-8 is written with replacement characters; otherwise `dump`
        // would throw an error that is not caught here.
        files::Replace(storeFile, values.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
    } catch (const std::filesystem::filesystem_error& error) {
        console::Error(fmt::format("The settings could not be saved: {}", error.code().message()));
    }
}

void Set(std::string_view key, const Json& value) {
    // A new key starts as null and so differs from any number or text. Setting 5 over 5 writes
    // nothing.
    Change([&] { return std::exchange(values[std::string(key)], value) != value; });
}

}  // namespace

void Open(const std::filesystem::path& file) {
    const auto loaded = Load(file);
    if (!loaded && std::filesystem::exists(file)) {
        // Moved before `storeFile` is set, so that no later change can write over it.
        const auto aside = files::SetAside(file);
        console::Warning(fmt::format("The settings were damaged, and are kept as {}", aside.string()));
    }
    std::scoped_lock lock(storeLock);
    storeFile = file;
    values = loaded ? *loaded : Json::object();
}

bool HasKey(std::string_view key) {
    return !Get(key).is_null();
}

int GetInt(std::string_view key, int fallback) {
    const Json value = Get(key);
    // A stored 2.5 or 3000000000 gives the fallback rather than a rounded or cut number.
    return value.is_number_integer() && std::in_range<int>(value.get<std::int64_t>()) ? value.get<int>() : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const Json value = Get(key);
    // Integers are taken too, so a stored 2 reads as 2.0.
    return value.is_number() ? value.get<float>() : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const Json value = Get(key);
    return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

void SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SetFloat(std::string_view key, float value) {
    // JSON has no way to write the others, and the next start would take the whole file for damaged.
    if (std::isfinite(value)) Set(key, value);
}

void SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}

void DeleteAll() {
    // An empty store is left alone, without a write.
    Change([] { return !std::exchange(values, Json::object()).empty(); });
}

}  // namespace platform::preferences
