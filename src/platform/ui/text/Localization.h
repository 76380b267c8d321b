#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/text/Caption.h"

/// Translation by the tables in assets/text/, one flat JSON object for each language.
namespace platform::localization {

/// Takes the name of a table: "en", "zh-Hans", "zh-Hant", "ko", "ja", "de", "fr", "es" or "ru". Every label is
/// rewritten before this returns. Main thread.
void SetLanguage(std::string_view tag);

/// "en" at first. Any thread.
std::string CurrentLanguage();
/// The current table's language by its English name, as reports and servers name it: "English", "Chinese",
/// "Chinese (Traditional)", "Korean", "Japanese", "German", "French", "Spanish" or "Russian". Any thread.
std::string CurrentLanguageName();

/// The term's text in the current language; failing that in English; failing that the term itself. Any thread.
std::string Lookup(const Term& term);

/// Raised when the language has changed, for texts that were put together by hand.
inline Event<> OnLanguageChanged;

}  // namespace platform::localization

namespace platform {

/// For a text that is used once. Give a label the term itself, so that it follows the language.
template <class... Values>
std::string Translate(const Term& term, const Values&... values) {
    return Caption(term, values...).Resolve();
}

}  // namespace platform
