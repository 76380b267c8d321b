/*
 * Keeps the texts of the current language in one table behind a mutex and swaps the whole table
 * when the language changes. A table starts from the English texts and is overlaid with those of
 * the chosen language, so a lookup needs just one search. A change takes effect in a fixed order:
 * the table, then the fonts, then the event, whose listeners thus find both already switched.
 */
#include "platform/ui/text/Localization.h"

#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/FileIo.h"
#include "platform/system/Folders.h"
#include "platform/ui/text/Fonts.h"

namespace platform::localization {
namespace {

using Table = std::unordered_map<std::string, std::string>;

constexpr std::string_view English = "en";

/// Adds the texts of a language, over those that are there.
void Load(std::string_view tag, Table& table) {
    const auto file = folders::Assets() / "text" / fmt::format("{}.json", tag);
    // With exceptions turned off, malformed JSON gives a discarded value, which the object check
    // below refuses.
    const auto texts = nlohmann::json::parse(files::Read(file).value_or(""), nullptr, false);
    if (!texts.is_object()) return console::Warning(fmt::format("Cannot read the texts in {}", file.string()));
    for (const auto& [term, text] : texts.items()) {
        // An empty translation is skipped, so that it does not hide the English text that was
        // loaded before it.
        if (text.is_string() && !text.get_ref<const std::string&>().empty()) table[term] = text.get<std::string>();
    }
}

Table TableFor(std::string_view tag) {
    Table table;
    Load(English, table);
    if (tag != English) Load(tag, table);
    return table;
}

struct State {
    std::mutex lock;
    std::string language{English};    // Guarded by lock.
    Table table = TableFor(English);  // Guarded by lock.
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void SetLanguage(std::string_view tag) {
    if (tag == CurrentLanguage()) return;
    // Built before the lock is taken, so that lookups on other threads do not wait for the files.
    Table table = TableFor(tag);
    {
        const std::scoped_lock lock(TheState().lock);
        TheState().language = tag;
        TheState().table = std::move(table);
    }
    fonts::SetLanguage(tag);
    // Raised with the lock released: the mutex is not recursive, so a listener that calls Lookup
    // would otherwise deadlock.
    OnLanguageChanged.Raise();
}

std::string CurrentLanguage() {
    const std::scoped_lock lock(TheState().lock);
    return TheState().language;
}

std::string CurrentLanguageName() {
    static constexpr std::pair<std::string_view, std::string_view> Names[] = {
        {"en", "English"}, {"zh-Hans", "Chinese"}, {"zh-Hant", "Chinese (Traditional)"},
        {"ko", "Korean"},  {"ja", "Japanese"},     {"de", "German"},
        {"fr", "French"},  {"es", "Spanish"},      {"ru", "Russian"}};
    const std::string tag = CurrentLanguage();
    for (const auto& [table, name] : Names) {
        if (table == tag) return std::string(name);
    }
    return "English";
}

std::string Lookup(const Term& term) {
    const std::scoped_lock lock(TheState().lock);
    const auto entry = TheState().table.find(term.Key());
    return entry == TheState().table.end() ? term.Key() : entry->second;
}

}  // namespace platform::localization
